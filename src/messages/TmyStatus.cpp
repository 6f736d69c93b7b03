// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/TmyStatus.h"

#include "core/TextFunctions.h"
#include "messages/StatusPanels.h"

#include <cmath>

namespace korvex {
namespace {

// Panel indices: unit identity and unit messages in 0, measurement state in 1, and readouts and
// statistics in 2.
constexpr int kUnitPanel = 0;
constexpr int kStatePanel = 1;
constexpr int kDetailPanel = 2;

} // namespace

int PanelWidthForText(int textWidth)
{
    // Example: an 80-pixel text gets a 110-pixel panel and a 150-pixel text gets a 160-pixel one;
    // the switch is at exactly 100.
    return textWidth <= 100 ? 110 : textWidth + 10;
}

TmyStatus::TmyStatus(StatusPanels& panels, const QString& deviceName, int highestPanelIndex)
    : m_panels(panels), m_deviceName(deviceName), m_highestPanelIndex(highestPanelIndex)
{
}

void TmyStatus::SetPanel(int index, const QString& text)
{
    // Indices outside 0 to highestPanelIndex are dropped without notice. With a highest index of
    // 1, every detail-panel text is lost while the state and unit texts still show.
    if (index < 0 || index > m_highestPanelIndex)
        return;
    // Each text resizes its panel to fit, measured in the panels' own font through textWidth.
    m_panels.setPanel(index, text, PanelWidthForText(m_panels.textWidth(text)));
}

void TmyStatus::ShowUnitInfo(const QString& model, const QString& version, const QString& rateText)
{
    // Joined as "model/ version/ rate", with no space before each slash.
    SetPanel(kUnitPanel, model + QStringLiteral("/ ") + version + QStringLiteral("/ ") + rateText);
}

void TmyStatus::ShowUnitNotFound()
{
    SetPanel(kUnitPanel, m_deviceName + QStringLiteral("が見つかりませんでした"));
}

void TmyStatus::ShowUnitCommandError()
{
    SetPanel(kUnitPanel, QStringLiteral("コマンド送信エラーです"));
}

void TmyStatus::ShowUnitNoResponse()
{
    // The unit's name runs straight into the verb here, without the particle of the message box.
    SetPanel(kUnitPanel, m_deviceName + QStringLiteral("応答しませんでした"));
}

void TmyStatus::ShowMeasuring()
{
    SetPanel(kStatePanel, QStringLiteral("計測中です"));
}

void TmyStatus::ShowMeasureFinished()
{
    SetPanel(kStatePanel, QStringLiteral("計測終了しました"));
}

void TmyStatus::ShowMeasureStopped()
{
    SetPanel(kStatePanel, QStringLiteral("計測中止しました"));
}

void TmyStatus::ShowDataFileLoaded()
{
    SetPanel(kStatePanel, QStringLiteral("データファイル読み込みました"));
}

void TmyStatus::ShowReferenceLoaded()
{
    SetPanel(kStatePanel, QStringLiteral("参照データを読み込みました"));
}

void TmyStatus::ShowInputLevelError()
{
    SetPanel(kDetailPanel, QStringLiteral("入力信号レベルが適正範囲からはずれています"));
}

// The backup notice takes the unit panel, replacing the unit's identity until the next unit text.
void TmyStatus::ShowSettingsBackup(const QString& backupName)
{
    SetPanel(kUnitPanel, QStringLiteral("初期設定ファイルが正しくないため ") + backupName +
                             QStringLiteral(" に保存しました"));
}

void TmyStatus::ShowMeasureError()
{
    SetPanel(kDetailPanel, QStringLiteral("計測エラーで終了"));
}

void TmyStatus::ShowStartPending()
{
    SetPanel(kDetailPanel, QStringLiteral("測定開始処理中です。。。"));
}

void TmyStatus::ShowSampleReadout(int32_t count, int32_t code)
{
    SetPanel(kDetailPanel, QStringLiteral("データ番号：") + QString::number(count) +
                               QStringLiteral(" / AD変換値：") + QString::number(code));
}

void TmyStatus::ShowStatisticsDigits(int32_t maxCode, int32_t minCode, float deviation)
{
    SetPanel(kDetailPanel, StatisticsDigitsText(maxCode, minCode, deviation));
}

void TmyStatus::ShowStatisticsVolts(float maxMicrovolts, float minMicrovolts,
                                    float deviationMicrovolts)
{
    SetPanel(kDetailPanel, StatisticsVoltsText(maxMicrovolts, minMicrovolts, deviationMicrovolts));
}

// Clears through setPanelText directly, so this bypasses the index limit of SetPanel and leaves
// the widths set by earlier texts.
void TmyStatus::ClearDetails()
{
    // Panel 0 keeps the unit's identity; the widths stay as they are.
    m_panels.setPanelText(kStatePanel, QString());
    m_panels.setPanelText(kDetailPanel, QString());
}

void TmyStatus::ClearMeasureState()
{
    m_panels.setPanelText(kStatePanel, QString());
}

QString TmyStatus::StatisticsDigitsText(int32_t maxCode, int32_t minCode, float deviation)
{
    // Example: a deviation of 123.4 is printed with no decimals and 12.3 with one; the switch is
    // at exactly 100.
    const int decimals = deviation >= 100.0f ? 0 : 1;
    // The peak-to-peak value is taken in 64 bits, since two int32 codes can differ by up to 2^32 -
    // 1, as in 2147483647 - (-2147483648).
    return QStringLiteral("最大値：") + QString::number(maxCode) + QStringLiteral(" / 最小値：") +
           QString::number(minCode) + QStringLiteral(" / pp値：") +
           QString::number(static_cast<int64_t>(maxCode) - minCode) + QStringLiteral(" digit") +
           QStringLiteral(" / 標準偏差：") + FormatPicture(deviation, decimals) +
           QStringLiteral(" digit");
}

QString TmyStatus::StatisticsVoltsText(float maxMicrovolts, float minMicrovolts,
                                       float deviationMicrovolts)
{
    // The subtraction is done in double, so the difference of two large floats of opposite sign
    // cannot overflow to infinity.
    const double span = static_cast<double>(maxMicrovolts) - static_cast<double>(minMicrovolts);
    return QStringLiteral("最大値：") + MicrovoltsText(maxMicrovolts) +
           QStringLiteral("　/最小値：") + MicrovoltsText(minMicrovolts) +
           QStringLiteral("　/p-p値：") + MicrovoltsText(span) + QStringLiteral(" / 標準偏差：") +
           MicrovoltsText(deviationMicrovolts);
}

QString TmyStatus::MicrovoltsText(double microvolts)
{
    // The unit is chosen on the rounded magnitude, so the sign does not affect the choice, and a
    // value that rounds up to a boundary moves to the larger unit: 999.6 µV rounds to 1000 and is
    // shown in mV as 0.9996 scaled. Further examples: -2500000 is shown as -2.5 in V, and 0.4
    // rounds to 0 and is shown as 400 in nV.
    const double rounded = std::round(std::fabs(microvolts));
    if (rounded >= 1000000.0)
        return FormatPicture(microvolts * 0.000001, 3) + QStringLiteral(" V");
    if (rounded >= 1000.0)
        return FormatPicture(microvolts * 0.001, 3) + QStringLiteral(" mV");
    if (rounded >= 1.0)
        return FormatPicture(microvolts, 3) + QStringLiteral(" uV");
    return FormatPicture(microvolts * 1000.0, 3) + QStringLiteral(" nV");
}

} // namespace korvex
