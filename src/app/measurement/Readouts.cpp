// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/Readouts.h"

#include "app/measurement/DataSetOperations.h"
#include "core/FrequencyText.h"
#include "core/TextFunctions.h"

namespace korvex {

// Picks the largest unit whose threshold the value exceeds and scales it, so 0.0042 V fails the
// 0.1 test, passes the 0.001 test and is formatted as 4.2 with three places in mVrms; zero and
// negative values fall through to nVrms.
ValueWithUnit RmsReadout(float rmsVolts)
{
    // The single-precision value is compared with exact decimal thresholds: the float nearest
    // to 0.1 lies above 0.1 and so reads 0.100 Vrms.
    const double r = static_cast<double>(rmsVolts);
    if (r > 0.1)
        return {FormatPicture(r, 3), QStringLiteral("Vrms")};
    if (r > 0.001)
        return {FormatPicture(r * 1000.0, 3), QStringLiteral("mVrms")};
    if (r > 1e-6)
        return {FormatPicture(r * 1e6, 3), QStringLiteral("uVrms")};
    return {FormatPicture(r * 1e9, 3), QStringLiteral("nVrms")};
}

// The rectangular window is never corrected, so case 0 ignores `corrected`; the empty result for
// other indices lets ResolutionText leave out the separator and window part.
QString WindowText(int32_t whichWindowFunc, bool corrected)
{
    const QString correction = corrected ? QStringLiteral("(補正あり)") : QString();
    switch (whichWindowFunc) {
    case 0:
        return QStringLiteral("窓関数=矩形波窓(補正なし)");
    case 1:
        return QStringLiteral("窓関数=ハニング窓") + correction;
    case 2:
        return QStringLiteral("窓関数=ハミング窓") + correction;
    case 3:
        return QStringLiteral("窓関数=フラットトップ窓") + correction;
    default:
        return {};
    }
}

QString ResolutionText(bool dataPresent, const TMeasureData& data, const AdUnitSettings& unit,
                       const AnalysisSettings& settings)
{
    // With no data, or a set holding no samples, the status panel is blank rather than showing a
    // step computed from a zero count.
    if (!dataPresent || data.ad_dnum == 0)
        return {};
    const float step = FrequencyStep(unit, data.ad_dnum);
    QString text = QStringLiteral("Δｆ= ") +
                   FormatFrequency(static_cast<double>(step), static_cast<double>(step)) +
                   QStringLiteral("Hz") + QStringLiteral(" / ") +
                   (settings.fAbsoGraph ? QStringLiteral("絶対値[dBV] 表示")
                                        : QStringLiteral("相対値[dB] 表示"));
    // Any nonzero fWinFuncAdjust counts as corrected.
    const QString window = WindowText(settings.whichWindowFunc, settings.fWinFuncAdjust != 0);
    if (!window.isEmpty())
        text += QStringLiteral(" / ") + window;
    return text;
}

// The remaining time is cut to whole milliseconds. The date shows only when the end falls on
// another calendar day: at 23:50 with 20 minutes to go, the end is the next day, so the text uses
// the "yyyy/MM/dd H:mm" form.
QString ExpectedEndText(const QDateTime& now, double remainingMs)
{
    const QDateTime end = now.addMSecs(static_cast<qint64>(remainingMs));
    const QString format =
        end.date() == now.date() ? QStringLiteral("H:mm:ss") : QStringLiteral("yyyy/MM/dd H:mm");
    return QStringLiteral("終了予定\n") + end.toString(format);
}

} // namespace korvex
