// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportInput.h"

#include "core/MeasureState.h"
#include "core/TextFunctions.h"
#include "unit_link/RateTables.h"

namespace korvex {
namespace {

QString yesOrNo(int32_t flag)
{
    return flag == 1 ? QStringLiteral("有り") : QStringLiteral("なし");
}

QString windowName(int32_t whichWindowFunc)
{
    switch (whichWindowFunc) {
    case 1:
        return QStringLiteral("ハニング窓");
    case 2:
        return QStringLiteral("ハミング窓");
    case 3:
        return QStringLiteral("フラットトップ");
    default:
        return QStringLiteral("矩形波窓");
    }
}

} // namespace

ReportInput ReportInputOf(const TMeasureState& state, const TPeakReadout& peak)
{
    ReportInput input;
    input.dataCount = state.data.ad_dnum;
    input.rateText = RateName(state.data.spsSel, state.data.sinc3);
    input.resolutionText =
        FormatPicture(static_cast<double>(state.data.deltaF), 3) + QStringLiteral("Hz");
    input.settings = state.settings;
    input.autoSave = state.autoSave;
    input.peak = peak;
    input.withReference = state.refPresent;
    return input;
}

std::array<QString, kReportLineCount> ReportTextLines(const ReportInput& input)
{
    const AnalysisSettings& settings = input.settings;
    const bool absolute = settings.fAbsoGraph == 1;
    return {
        QStringLiteral("< Korvex >"),
        QStringLiteral("データ数：") + QString::number(input.dataCount),
        QStringLiteral("サンプリング：") + input.rateText,
        QStringLiteral("周波数分解能：") + input.resolutionText,
        absolute ? QStringLiteral("dB表示：絶対値表示[dBV]") : QStringLiteral("dB表示：相対値表示"),
        QStringLiteral("窓関数による減衰の補正計算：") + yesOrNo(settings.fWinFuncAdjust),
        QStringLiteral("窓関数：") + windowName(settings.whichWindowFunc),
        QStringLiteral("FFT計算 DCカット：") + yesOrNo(settings.fDCCut_FFT),
        QStringLiteral("信号波形 DCカット：") + yesOrNo(settings.fDCCut_SigGraph),
        QStringLiteral("ピーク値[") + input.peak.unit + QStringLiteral("]：") + input.peak.volt,
        (absolute ? QStringLiteral("ピーク値[dBV]：") : QStringLiteral("ピーク値[dB]：")) +
            input.peak.dB,
        QStringLiteral("ピーク値[Hz]：") + input.peak.hz,
        QStringLiteral("測定：") + input.autoSave.StartDateTime,
        QStringLiteral("ファイル名：") + input.autoSave.DataFileName,
    };
}

} // namespace korvex
