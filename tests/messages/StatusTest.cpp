// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/StatusPanels.h"
#include "messages/TmyStatus.h"

#include <gtest/gtest.h>

#include <array>

namespace korvex {
namespace {

// Panels whose text width is one pixel per character, so widths are easy to state.
class FakePanels : public StatusPanels
{
public:
    // One pixel per character, so a panel's expected width is its text length run through
    // PanelWidthForText.
    int textWidth(const QString& text) const override { return static_cast<int>(text.size()); }
    // at() throws for an index outside the three panels, so a write to a panel that does not exist
    // fails the test.
    void setPanelText(int index, const QString& text) override { texts.at(index) = text; }
    void setPanelWidth(int index, int width) override { widths.at(index) = width; }

    std::array<QString, 3> texts;
    // Widths start at 50, so an untouched panel can be told from a resized one.
    std::array<int, 3> widths{50, 50, 50};
};

TEST(PanelWidth, FitsTheText)
{
    // A panel is its text width plus 10, never under 110: 80 and 100 both give 110, 101 gives 111.
    EXPECT_EQ(PanelWidthForText(80), 110);
    EXPECT_EQ(PanelWidthForText(100), 110);
    EXPECT_EQ(PanelWidthForText(101), 111);
    EXPECT_EQ(PanelWidthForText(150), 160);
}

TEST(TmyStatus, PutsEachTextOnItsPanelAndSizesThePanel)
{
    FakePanels panels;
    // The last argument is the highest panel index this status writes to.
    TmyStatus status(panels, QStringLiteral("KVX2200M"), 2);

    status.ShowUnitInfo(QStringLiteral("KVX2200M"), QStringLiteral("V1.02"),
                        QStringLiteral("31250sps"));
    // Name, version and rate are joined with "/ "; 25 characters still get the least width, 110.
    EXPECT_EQ(panels.texts[0], QStringLiteral("KVX2200M/ V1.02/ 31250sps"));
    EXPECT_EQ(panels.widths[0], 110);
    status.ShowUnitNoResponse();
    EXPECT_EQ(panels.texts[0], QStringLiteral("KVX2200M応答しませんでした"));
    status.ShowUnitNotFound();
    EXPECT_EQ(panels.texts[0], QStringLiteral("KVX2200Mが見つかりませんでした"));
    status.ShowUnitCommandError();
    EXPECT_EQ(panels.texts[0], QStringLiteral("コマンド送信エラーです"));
    status.ShowSettingsBackup(QStringLiteral("Korvexini.prf.bak"));
    EXPECT_EQ(panels.texts[0],
              QStringLiteral("初期設定ファイルが正しくないため Korvexini.prf.bak に保存しました"));

    // Measurement state goes to panel 1, leaving panel 0's unit text in place.
    status.ShowMeasuring();
    EXPECT_EQ(panels.texts[1], QStringLiteral("計測中です"));
    status.ShowMeasureFinished();
    EXPECT_EQ(panels.texts[1], QStringLiteral("計測終了しました"));
    status.ShowMeasureStopped();
    EXPECT_EQ(panels.texts[1], QStringLiteral("計測中止しました"));
    status.ShowDataFileLoaded();
    EXPECT_EQ(panels.texts[1], QStringLiteral("データファイル読み込みました"));
    status.ShowReferenceLoaded();
    EXPECT_EQ(panels.texts[1], QStringLiteral("参照データを読み込みました"));

    // Start progress, errors and sample readouts all go to panel 2.
    status.ShowStartPending();
    EXPECT_EQ(panels.texts[2], QStringLiteral("測定開始処理中です。。。"));
    status.ShowMeasureError();
    EXPECT_EQ(panels.texts[2], QStringLiteral("計測エラーで終了"));
    status.ShowInputLevelError();
    EXPECT_EQ(panels.texts[2], QStringLiteral("入力信号レベルが適正範囲からはずれています"));
    status.ShowSampleReadout(4096, 8388863);
    EXPECT_EQ(panels.texts[2], QStringLiteral("データ番号：4096 / AD変換値：8388863"));
}

TEST(TmyStatus, ClearDetailsKeepsTheUnitPanelAndTheWidths)
{
    FakePanels panels;
    TmyStatus status(panels, QStringLiteral("KVX2200M"), 2);
    status.ShowUnitNotFound();
    status.ShowMeasuring();
    // 200 characters widen panel 2 to 210; clearing empties panels 1 and 2 but keeps that width
    // and panel 0's text.
    status.SetPanel(2, QString(200, QChar('x')));
    status.ClearDetails();
    EXPECT_EQ(panels.texts[0], QStringLiteral("KVX2200Mが見つかりませんでした"));
    EXPECT_TRUE(panels.texts[1].isEmpty());
    EXPECT_TRUE(panels.texts[2].isEmpty());
    EXPECT_EQ(panels.widths[2], 210);
}

TEST(TmyStatus, ClearMeasureStateEmptiesOnlyTheStatePanel)
{
    FakePanels panels;
    TmyStatus status(panels, QStringLiteral("KVX2200M"), 2);
    status.ShowUnitNotFound();
    status.ShowMeasuring();
    status.ShowMeasureError();
    // The width is noted to show that clearing the state does not resize the panel.
    const int width = panels.widths[1];
    status.ClearMeasureState();
    EXPECT_EQ(panels.texts[0], QStringLiteral("KVX2200Mが見つかりませんでした"));
    EXPECT_TRUE(panels.texts[1].isEmpty());
    EXPECT_EQ(panels.widths[1], width);
    EXPECT_EQ(panels.texts[2], QStringLiteral("計測エラーで終了"));
}

TEST(TmyStatus, IgnoresPanelsAboveTheHighest)
{
    FakePanels panels;
    TmyStatus status(panels, QStringLiteral("KVX2200M"), 1);
    status.ShowStartPending(); // panel 2 does not exist for this status object
    EXPECT_TRUE(panels.texts[2].isEmpty());
    // The panel keeps its starting width of 50, so it was not resized.
    EXPECT_EQ(panels.widths[2], 50);
}

TEST(TmyStatus, StatisticsInDigits)
{
    // The pp value is max − min, 8388700 − 8388500 = 200; a deviation of 99.9 keeps its decimal,
    // while 100.4 is shown as 100.
    EXPECT_EQ(TmyStatus::StatisticsDigitsText(8388700, 8388500, 99.9f),
              QStringLiteral(
                  "最大値：8388700 / 最小値：8388500 / pp値：200 digit / 標準偏差：99.9 digit"));
    EXPECT_EQ(TmyStatus::StatisticsDigitsText(9000000, 7000000, 100.4f),
              QStringLiteral(
                  "最大値：9000000 / 最小値：7000000 / pp値：2000000 digit / 標準偏差：100 digit"));
}

TEST(TmyStatus, MicrovoltsChooseTheirUnitByTheRoundedMagnitude)
{
    // Values have three decimals and take their unit after rounding: 999.6 µV rounds to 1000.000
    // and so reads 1.000 mV, 999.4 stays in µV, and 0.4 µV reads 400 nV.
    EXPECT_EQ(TmyStatus::MicrovoltsText(1500000.0), QStringLiteral("1.500 V"));
    EXPECT_EQ(TmyStatus::MicrovoltsText(-2500.0), QStringLiteral("-2.500 mV"));
    EXPECT_EQ(TmyStatus::MicrovoltsText(999.4), QStringLiteral("999.400 uV"));
    EXPECT_EQ(TmyStatus::MicrovoltsText(999.6), QStringLiteral("1.000 mV"));
    EXPECT_EQ(TmyStatus::MicrovoltsText(0.4), QStringLiteral("400.000 nV"));
}

TEST(TmyStatus, StatisticsInVoltsUseTheFullWidthSeparators)
{
    // p-p is max − min, 1500000 − (−2600) = 1502600 µV, shown as 1.503 V; the first two separators
    // are a full-width space before "/", the last a plain " / ".
    EXPECT_EQ(TmyStatus::StatisticsVoltsText(1500000.0f, -2600.0f, 0.4f),
              QStringLiteral(
                  "最大値：1.500 V　/最小値：-2.600 mV　/p-p値：1.503 V / 標準偏差：400.000 nV"));
}

} // namespace
} // namespace korvex
