// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ResultOutput.h"

#include "analysis/SpectrumStats.h"
#include "app/measurement/DataSetOperations.h"
#include "app/measurement/Readouts.h"
#include "core/JsonNumber.h"
#include "core/MeasureState.h"
#include "graphs/PeakReadoutText.h"
#include "graphs/SpectrumBins.h"
#include "graphs/SpectrumDecibels.h"
#include "metrics/MetricsReport.h"
#include "metrics/SignalMetrics.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace korvex {
namespace {

// This is the unit label for the peak's decibel value: dBV when fAbsoGraph is set, otherwise dB.
QString DecibelUnit(const AnalysisSettings& settings)
{
    return settings.fAbsoGraph ? QStringLiteral("dBV") : QStringLiteral("dB");
}

QString ReadoutLines(const TMeasureState& state)
{
    const TMeasureData& data = state.data;
    // The RMS here sums the first ad_dnum/2 lines, for example 2048 lines for 4096 samples, while
    // ReadoutsJson counts its lines with SpectrumBinCount.
    const ValueWithUnit rms = RmsReadout(SpectrumRms(data.spectrum, data.ad_dnum / 2));
    const TPeakReadout peak = LargestPeakReadout(data, state.settings);
    return QStringLiteral("実効値: %1 %2\n").arg(rms.number, rms.unit) +
           QStringLiteral("ピーク成分: %1 %2 / %3 %4 / %5 Hz\n")
               .arg(peak.volt, peak.unit, peak.dB, DecibelUnit(state.settings), peak.hz) +
           ResolutionText(true, data, state.adSettings, state.settings) + QLatin1Char('\n');
}

QString MetricsLines(const SignalMetrics& metrics)
{
    QString text = QStringLiteral("信号特性\n");
    for (const MetricsRow& row : MetricsRows(metrics))
        text += QStringLiteral("  %1: %2\n").arg(row.label, row.value);
    return text;
}

// The window function of the resolution text, by a name that does not change with the
// interface language.
QJsonValue WindowName(int32_t whichWindowFunc)
{
    // Indices 0 to 3 have fixed names. Any other index gives JSON null rather than a guessed name.
    switch (whichWindowFunc) {
    case 0:
        return QStringLiteral("rectangular");
    case 1:
        return QStringLiteral("hanning");
    case 2:
        return QStringLiteral("hamming");
    case 3:
        return QStringLiteral("flat_top");
    default:
        return QJsonValue(QJsonValue::Null);
    }
}

// The same readouts as numbers: what the edits show, before it is rounded to text.
QJsonObject ReadoutsJson(const TMeasureState& state)
{
    const TMeasureData& data = state.data;
    // The peak is sought over the same line count used for the RMS below. The decibel conversion
    // is built from the settings and that peak's amplitude before converting the same amplitude.
    const int32_t lines = SpectrumBinCount(data);
    const SpectrumPeak peak = LargestPeak(data.spectrum, lines);
    const DecibelConversion toDecibels(state.settings, peak.amplitude);
    QJsonObject json;
    json.insert(QStringLiteral("rms_vrms"), JsonNumber(SpectrumRms(data.spectrum, lines)));
    json.insert(QStringLiteral("peak_vrms"), JsonNumber(peak.amplitude));
    json.insert(QStringLiteral("peak_db"), JsonNumber(toDecibels(peak.amplitude)));
    json.insert(QStringLiteral("peak_db_unit"), DecibelUnit(state.settings));
    // The peak's frequency comes from its bin index and the line width deltaF.
    json.insert(QStringLiteral("peak_hz"), JsonNumber(LineFrequency(peak.bin, data.deltaF)));
    json.insert(QStringLiteral("line_width_hz"), JsonNumber(data.deltaF));
    json.insert(QStringLiteral("resolution"),
                ResolutionText(true, data, state.adSettings, state.settings));
    // The resolution text's parts as values.
    json.insert(QStringLiteral("resolution_hz"),
                JsonNumber(FrequencyStep(state.adSettings, data.ad_dnum)));
    json.insert(QStringLiteral("window_function"), WindowName(state.settings.whichWindowFunc));
    // This is true only for a window other than rectangular (0) with the correction flag set; a
    // rectangular window never counts as corrected.
    json.insert(QStringLiteral("window_corrected"),
                state.settings.whichWindowFunc != 0 && state.settings.fWinFuncAdjust != 0);
    return json;
}

} // namespace

QString ResultsText(const TMeasureState& state, const ResultOptions& options)
{
    std::optional<SignalMetrics> metrics;
    // The metrics are computed once, and only on request, then used by whichever output is chosen.
    if (options.metrics)
        metrics = SignalMetricsAnalyser().analyse(state.data);
    // The text path returns here; the JSON path nests the readouts and the metrics under their own
    // keys.
    if (!options.json)
        return ReadoutLines(state) + (metrics ? MetricsLines(*metrics) : QString());
    QJsonObject json;
    json.insert(QStringLiteral("readouts"), ReadoutsJson(state));
    if (metrics)
        json.insert(QStringLiteral("metrics"), MetricsJson(*metrics));
    return JsonDocumentText(json);
}

QString JsonDocumentText(QJsonObject document)
{
    // The document is taken by value, so the caller's object is unchanged. The key is inserted
    // last, so it replaces any schema_version the caller set.
    document.insert(QStringLiteral("schema_version"), kJsonSchemaVersion);
    return QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
}

} // namespace korvex
