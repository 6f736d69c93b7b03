// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportLayout.h"
#include "ReportTestData.h"
#include "unit_link/RateTables.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

// The fields read as X dpi, Y dpi, width and height in millimetres, and landscape. The resolution
// test below shows that the first two apply to x and y separately.
constexpr PageMetrics kPortrait600{600, 600, 200, 287, false};

TEST(ReportLayout, PortraitTwoHundredMillimetresAtSixHundredDpi)
{
    const ReportLayout layout = LayOutReport(kPortrait600, false);
    // Millimetres become pixels rounded to the nearest: 5 mm at 600 dpi is 118.11, which gives
    // 118.
    EXPECT_EQ(layout.left, 118); // X(5)
    EXPECT_EQ(layout.top, 118);  // Y(5)
    // 4488 is X(190), the 200 mm width less a 5 mm margin on each side. The block height, 3366, is
    // three quarters of that width.
    EXPECT_EQ(layout.blockWidth, 4488);
    EXPECT_EQ(layout.blockHeight, 3366);
    EXPECT_EQ(layout.graphX, 118 + 354); // X(15) for the axis texts
    // The graph is the block width less the X(15) strip left for the axis texts: 4488 - 354 =
    // 4134. Its height keeps Y(10) = 236 below it for the frequency texts: 3366 - 236 = 3130.
    EXPECT_EQ(layout.graphWidth, 4134);
    EXPECT_EQ(layout.graphHeight, 3130);
    EXPECT_EQ(layout.spectrum.left, 472);
    EXPECT_EQ(layout.spectrum.top, 118);
    EXPECT_EQ(layout.spectrum.width(), 4134);
    EXPECT_EQ(layout.spectrum.height(), 3130);
    // The text block below the graph block.
    EXPECT_EQ(layout.text, QPoint(118 + 354, 118 + 3366 + 354));
}

TEST(ReportLayout, WithTheWaveformBothGraphsAreAlikeAndTenMillimetresApart)
{
    const ReportLayout layout = LayOutReport(kPortrait600, true);
    // The two graphs share the block. Each gets half of it less Y(10): 1683 - 236 = 1447.
    EXPECT_EQ(layout.graphHeight, 3366 / 2 - 236);
    EXPECT_EQ(layout.wave.top, layout.top);
    EXPECT_EQ(layout.wave.width(), layout.spectrum.width());
    EXPECT_EQ(layout.wave.height(), layout.spectrum.height());
    EXPECT_EQ(layout.wave.height(), layout.graphHeight);
    EXPECT_EQ(layout.wave.left, layout.spectrum.left);
    EXPECT_EQ(layout.spectrum.top - layout.wave.bottom, 236); // Y(10)
}

TEST(ReportLayout, LandscapePutsTheTextsRightOfTheGraphsLevelWithTheFirstGraph)
{
    // Here the block width comes from the 200 mm side: 180 mm at 600 dpi is 4251.97, which rounds
    // to 4252.
    const PageMetrics landscape{600, 600, 287, 200, true};
    for (bool withWave : {false, true}) {
        const ReportLayout layout = LayOutReport(landscape, withWave);
        EXPECT_EQ(layout.top, 354);         // Y(15)
        EXPECT_EQ(layout.blockWidth, 4252); // X(200 - 20)
        EXPECT_EQ(layout.blockHeight, 3 * 4252 / 4);
        // The texts start level with whichever graph is on top, the waveform when it is shown.
        const GraphRect& first = withWave ? layout.wave : layout.spectrum;
        EXPECT_EQ(layout.text.y(), first.top);
        EXPECT_EQ(layout.text.x(), layout.left + layout.blockWidth + 354);
        EXPECT_GT(layout.text.x(), layout.spectrum.right);
    }
}

TEST(ReportLayout, EachAxisUsesItsOwnResolution)
{
    // Only the Y resolution is halved. Y(5) becomes 59.06, rounded to 59, and Y(10) becomes 118,
    // while every x value stays as at 600 dpi.
    const ReportLayout layout = LayOutReport({600, 300, 200, 287, false}, true);
    EXPECT_EQ(layout.left, 118);
    EXPECT_EQ(layout.top, 59);
    EXPECT_EQ(layout.blockWidth, 4488);
    EXPECT_EQ(layout.spectrum.top - layout.wave.bottom, 118); // Y(10) at 300 dpi
}

// 4096 samples at 31250 sps give a step of 31250/4096 = 7.6294, printed as 7.629Hz.
TEST(ReportLines, FourteenLinesWithTheSettingsAndTheReadout)
{
    test::ReportScene scene;
    scene.measure(4096, 1000.0, 1.0);
    const ReportInput input = scene.input();
    const auto lines = ReportTextLines(input);
    const char* const expected[] = {
        "< Korvex >",
        "データ数：4096",
        "サンプリング：31250sps",
        "周波数分解能：7.629Hz",
        "dB表示：絶対値表示[dBV]",
        "窓関数による減衰の補正計算：なし",
        "窓関数：ハニング窓",
        "FFT計算 DCカット：有り",
        "信号波形 DCカット：なし",
    };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(lines[i], QString::fromUtf8(expected[i])) << i;
    // The three peak lines are built from the readout strings the input carries, not recomputed
    // here.
    EXPECT_EQ(lines[9], QStringLiteral("ピーク値[") + input.peak.unit + QStringLiteral("]：") +
                            input.peak.volt);
    EXPECT_EQ(input.peak.unit, QStringLiteral("mVrms"));
    EXPECT_EQ(lines[10], QStringLiteral("ピーク値[dBV]：") + input.peak.dB);
    EXPECT_EQ(lines[11], QStringLiteral("ピーク値[Hz]：") + input.peak.hz);
    // The time and the file name are the ones the scene's measure fills in.
    EXPECT_EQ(lines[12], QStringLiteral("測定：2026/12/13 9:05:07"));
    EXPECT_EQ(lines[13], QStringLiteral("ファイル名：/data/計測/run1.DTA"));
}

TEST(ReportLines, SettingsLinesFollowTheirFlags)
{
    // A default input with only some flags changed. With fAbsoGraph at 0 the display is relative,
    // and the peak label changes from dBV to dB.
    ReportInput input;
    input.settings.fAbsoGraph = 0;
    input.settings.fWinFuncAdjust = 1;
    input.settings.fDCCut_FFT = 0;
    input.settings.fDCCut_SigGraph = 1;
    input.peak.dB = QStringLiteral("-3.01");
    const auto lines = ReportTextLines(input);
    EXPECT_EQ(lines[4], QStringLiteral("dB表示：相対値表示"));
    EXPECT_EQ(lines[5], QStringLiteral("窓関数による減衰の補正計算：有り"));
    EXPECT_EQ(lines[7], QStringLiteral("FFT計算 DCカット：なし"));
    EXPECT_EQ(lines[8], QStringLiteral("信号波形 DCカット：有り"));
    EXPECT_EQ(lines[10], QStringLiteral("ピーク値[dB]：-3.01"));
}

TEST(ReportLines, WindowNames)
{
    // Only indices 1 to 3 have their own names. 0, 4, negative values and 255 all fall back to the
    // rectangular window.
    const std::pair<int32_t, const char*> cases[] = {
        {1, "窓関数：ハニング窓"}, {2, "窓関数：ハミング窓"}, {3, "窓関数：フラットトップ"},
        {0, "窓関数：矩形波窓"},   {4, "窓関数：矩形波窓"},   {-1, "窓関数：矩形波窓"},
        {255, "窓関数：矩形波窓"},
    };
    for (const auto& [index, text] : cases) {
        ReportInput input;
        input.settings.whichWindowFunc = index;
        EXPECT_EQ(ReportTextLines(input)[6], QString::fromUtf8(text)) << index;
    }
}

TEST(ReportLines, TheInputNamesTheRateOfTheDataAndItsStep)
{
    test::ReportScene scene;
    scene.measure(262144, 1000.0, 0.5);
    scene.state.data.spsSel = 3;
    scene.state.data.sinc3 = true;
    // The rate and the step are taken from the measured data's spsSel and sinc3, so changing
    // adSettings afterwards must not alter them.
    scene.state.adSettings.spsSel = 16; // the unit's settings for the next run do not count
    const ReportInput input = scene.input();
    EXPECT_EQ(input.dataCount, 262144);
    EXPECT_EQ(input.rateText, RateName(3, true));
    EXPECT_EQ(input.resolutionText, QStringLiteral("0.119Hz"));
    EXPECT_FALSE(input.withReference);
    // withReference follows refPresent, which addReference sets.
    scene.addReference(4096, 440.0, 0.5);
    EXPECT_TRUE(scene.input().withReference);
}

} // namespace
} // namespace korvex
