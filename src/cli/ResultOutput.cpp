#include "cli/ResultOutput.h"

#include "analysis/SpectrumStats.h"
#include "app/measurement/Readouts.h"
#include "cli/Console.h"
#include "core/MeasureState.h"
#include "graphs/PeakReadoutText.h"
#include "graphs/SpectrumBins.h"
#include "graphs/SpectrumDecibels.h"
#include "metrics/MetricsReport.h"
#include "metrics/SignalMetrics.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace korvex {
namespace {

QString DecibelUnit(const AnalysisSettings& settings)
{
    return settings.fAbsoGraph ? QStringLiteral("dBV") : QStringLiteral("dB");
}

void PrintReadoutLines(const TMeasureState& state)
{
    const TMeasureData& data = state.data;
    const ValueWithUnit rms = RmsReadout(SpectrumRms(data.spectrum, data.ad_dnum / 2));
    const TPeakReadout peak = LargestPeakReadout(data, state.settings);
    PrintOut(QStringLiteral("実効値: %1 %2\n").arg(rms.number, rms.unit));
    PrintOut(QStringLiteral("ピーク成分: %1 %2 / %3 %4 / %5 Hz\n")
                 .arg(peak.volt, peak.unit, peak.dB, DecibelUnit(state.settings), peak.hz));
    PrintOut(ResolutionText(true, data, state.adSettings, state.settings) + QLatin1Char('\n'));
}

void PrintMetricsLines(const SignalMetrics& metrics)
{
    PrintOut(QStringLiteral("信号特性\n"));
    for (const MetricsRow& row : MetricsRows(metrics))
        PrintOut(QStringLiteral("  %1: %2\n").arg(row.label, row.value));
}

QJsonValue Number(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

// The same readouts as numbers: what the edits show, before it is rounded to text.
QJsonObject ReadoutsJson(const TMeasureState& state)
{
    const TMeasureData& data = state.data;
    const int32_t lines = SpectrumBinCount(data);
    const SpectrumPeak peak = LargestPeak(data.spectrum, lines);
    const DecibelConversion toDecibels(state.settings, peak.amplitude);
    QJsonObject json;
    json.insert(QStringLiteral("rms_vrms"),
                Number(static_cast<double>(SpectrumRms(data.spectrum, lines))));
    json.insert(QStringLiteral("peak_vrms"), Number(static_cast<double>(peak.amplitude)));
    json.insert(QStringLiteral("peak_db"), Number(static_cast<double>(toDecibels(peak.amplitude))));
    json.insert(QStringLiteral("peak_db_unit"), DecibelUnit(state.settings));
    json.insert(QStringLiteral("peak_hz"), Number(LineFrequency(peak.bin, data.deltaF)));
    json.insert(QStringLiteral("line_width_hz"), Number(static_cast<double>(data.deltaF)));
    json.insert(QStringLiteral("resolution"),
                ResolutionText(true, data, state.adSettings, state.settings));
    return json;
}

} // namespace

void PrintResults(const TMeasureState& state, const ResultOptions& options)
{
    std::optional<SignalMetrics> metrics;
    if (options.metrics)
        metrics = SignalMetricsAnalyser().analyse(state.data);
    if (!options.json) {
        PrintReadoutLines(state);
        if (metrics)
            PrintMetricsLines(*metrics);
        return;
    }
    QJsonObject json;
    json.insert(QStringLiteral("readouts"), ReadoutsJson(state));
    if (metrics)
        json.insert(QStringLiteral("metrics"), MetricsJson(*metrics));
    PrintOut(QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented)));
}

} // namespace korvex
