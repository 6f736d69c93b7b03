// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise/NoiseReport.h"

#include "core/JsonNumber.h"
#include "core/VoltsText.h"

#include <QJsonArray>
#include <QJsonValue>

namespace korvex {
namespace {

// Seventeen significant digits let a double read back as the same value.
QString Number(double value)
{
    return QString::number(value, 'g', 17);
}

// This writes fixed decimals with the unit appended; an empty figure gives kNoFigure without a
// unit.
QString Fixed(const std::optional<double>& value, int decimals, const char* unit)
{
    if (!value)
        return kNoFigure;
    return QString::number(*value, 'f', decimals) + QString::fromUtf8(unit);
}

// The suffix is added only to a figure that is present, so an empty one reads as the bare dash.
QString Volts(const std::optional<double>& volts, const char* suffix = "")
{
    return volts ? NoiseVoltsText(*volts) + QString::fromUtf8(suffix) : kNoFigure;
}

// Six significant digits are used, so 1000 reads "1000 Hz" and 0.1 reads "0.1 Hz".
QString Hertz(double hz)
{
    return QString::number(hz, 'g', 6) + QStringLiteral(" Hz");
}

} // namespace

// An empty text from ScaledVoltsText is shown as kNoFigure, like any missing figure.
QString NoiseVoltsText(double volts)
{
    const QString text = ScaledVoltsText(volts, 4);
    return text.isEmpty() ? kNoFigure : text;
}

std::vector<NoiseRow> NoiseRows(const NoiseFigures& f)
{
    std::vector<NoiseRow> rows;
    // Rows appear in the order they are added. The stretch and clipping rows are added only when
    // there is something to report.
    const auto add = [&rows](const QString& label, const QString& value) {
        rows.push_back({label, value});
    };
    add("サンプル数", QString::number(f.sampleCount));
    add("サンプリング周波数",
        f.format.sampleRateHz > 0.0 ? Hertz(f.format.sampleRateHz) : kNoFigure);
    // This row appears only after a restart. It notes that the Allan deviation and the 0.1-10 Hz
    // figure were gathered per stretch.
    if (f.stretches > 1)
        add("連続区間",
            QStringLiteral("%1 (再開あり: アラン偏差と 0.1-10 Hz は区間ごと)").arg(f.stretches));
    if (f.clippedSamples > 0)
        add("クリップ",
            QStringLiteral("%1 サンプル (コードの統計は出しません)").arg(f.clippedSamples));
    add("コード平均", Fixed(f.codeMean, 2, ""));
    // The value shows codes followed by volts in parentheses. Both come from the same unclipped
    // spread, so the code figure alone decides whether the row has a value.
    add("コードノイズ実効値",
        f.codeNoiseRms ? Fixed(f.codeNoiseRms, 2, " codes rms (") + Volts(f.codeNoiseRmsV) + ")"
                       : kNoFigure);
    add("コードノイズ p-p", f.codeNoisePp
                                ? Fixed(f.codeNoisePp, 0, " codes (") + Volts(f.codeNoisePpV) + ")"
                                : kNoFigure);
    add("実効分解能", Fixed(f.effectiveResolutionBits, 2, " bit"));
    // The sample count N is shown because a measured peak-to-peak widens as more samples arrive.
    add("ノイズフリー分解能 (p-p)", f.noiseFreeResolutionBits
                                        ? Fixed(f.noiseFreeResolutionBits, 2, " bit") +
                                              QStringLiteral(" (N = %1)").arg(f.sampleCount)
                                        : kNoFigure);
    add("ノイズフリー分解能 (6.6σ)", Fixed(f.noiseFreeResolution6SigmaBits, 2, " bit"));
    QString lowFrequency = Volts(f.noisePp0p1To10HzV, " p-p");
    // A refused rate is reported first. Otherwise a missing figure means no stretch reached the 10
    // s settling time plus one 10 s window.
    if (!f.lowFrequencyRateAllows)
        lowFrequency += QStringLiteral(" (サンプリング周波数が低すぎます)");
    else if (!f.noisePp0p1To10HzV)
        lowFrequency += QStringLiteral(" (20 秒以上の連続データが必要です)");
    add("0.1-10 Hz ノイズ", lowFrequency);
    // The band row appears only when the settings name a band; its label shows the limits to six
    // significant digits.
    if (f.band)
        add(QStringLiteral("帯域ノイズ %1-%2 Hz")
                .arg(f.band->fromHz, 0, 'g', 6)
                .arg(f.band->toHz, 0, 'g', 6),
            Volts(f.bandNoiseV, " rms"));
    add("白色ノイズ密度", Volts(f.whiteDensityVPerRtHz, "/√Hz"));
    add("1/f コーナー", f.flickerCornerHz ? Hertz(*f.flickerCornerHz) : kNoFigure);
    add("ドリフト",
        f.driftVPerHour ? NoiseVoltsText(*f.driftVPerHour) + QStringLiteral("/h") : kNoFigure);
    return rows;
}

// The scalar keys below are always written, whatever the data. Only the band, Allan and trend
// parts depend on parts.
QJsonObject NoiseJson(const NoiseFigures& f, const NoiseJsonParts& parts)
{
    QJsonObject json;
    json.insert(QStringLiteral("schema_version"), kNoiseJsonSchemaVersion);
    json.insert(QStringLiteral("sample_count"), static_cast<qint64>(f.sampleCount));
    // A rate that is not positive is written as JSON null, not as a number.
    json.insert(QStringLiteral("sample_rate_hz"), f.format.sampleRateHz > 0.0
                                                      ? QJsonValue(f.format.sampleRateHz)
                                                      : QJsonValue(QJsonValue::Null));
    json.insert(QStringLiteral("contiguous_stretches"), f.stretches);
    json.insert(QStringLiteral("clipped_samples"), static_cast<qint64>(f.clippedSamples));
    // Each key is paired with a reference to its figure, so the loop writes them in this order
    // without copying any value.
    const std::pair<const char*, const std::optional<double>&> numbers[] = {
        {"code_mean", f.codeMean},
        {"code_noise_rms", f.codeNoiseRms},
        {"code_noise_pp", f.codeNoisePp},
        {"code_noise_rms_v", f.codeNoiseRmsV},
        {"code_noise_pp_v", f.codeNoisePpV},
        {"effective_resolution_bits", f.effectiveResolutionBits},
        {"noise_free_resolution_bits", f.noiseFreeResolutionBits},
        {"noise_free_resolution_6sigma_bits", f.noiseFreeResolution6SigmaBits},
        {"noise_pp_0p1_10hz_v", f.noisePp0p1To10HzV},
        {"white_density_v_per_rthz", f.whiteDensityVPerRtHz},
        {"corner_1f_hz", f.flickerCornerHz},
        {"drift_v_per_hour", f.driftVPerHour},
        {"drift_standard_error_v_per_hour", f.driftStandardErrorVPerHour},
    };
    for (const auto& [name, value] : numbers)
        json.insert(QString::fromLatin1(name), JsonNumber(value));
    json.insert(QStringLiteral("density_segment_length"), f.densitySegmentLength);
    json.insert(QStringLiteral("density_averages"), static_cast<qint64>(f.densityAverages));
    // This key follows parts.band only; when the settings had no band, bandNoiseV is empty.
    if (parts.band)
        json.insert(QStringLiteral("band_noise_v"), JsonNumber(f.bandNoiseV));
    if (parts.allan) {
        QJsonArray allan;
        // Each JSON Allan point holds only τ and the deviation; the averaging count and the number
        // of terms go only to the CSV.
        for (const AllanPoint& p : f.allan) {
            QJsonObject point;
            point.insert(QStringLiteral("tau_s"), p.tauSeconds);
            point.insert(QStringLiteral("adev_v"), p.deviationV);
            allan.append(point);
        }
        json.insert(QStringLiteral("allan"), allan);
    }
    if (parts.trend) {
        QJsonArray trend;
        for (const TrendPoint& p : f.trend) {
            QJsonObject point;
            point.insert(QStringLiteral("t_s"), p.startSeconds);
            point.insert(QStringLiteral("mean_v"), p.meanV);
            point.insert(QStringLiteral("rms_v"), p.rmsV);
            // The tone figures are optional, so they go through JsonNumber, unlike the mean and
            // RMS.
            point.insert(QStringLiteral("tone_hz"), JsonNumber(p.toneHz));
            point.insert(QStringLiteral("tone_vrms"), JsonNumber(p.toneVrms));
            point.insert(QStringLiteral("snr_db"), JsonNumber(p.snrDb));
            point.insert(QStringLiteral("thd_db"), JsonNumber(p.thdDb));
            trend.append(point);
        }
        json.insert(QStringLiteral("trend"), trend);
    }
    return json;
}

QByteArray HistogramCsv(const CodeHistogram& histogram)
{
    // Each code that histogram.counts() returns becomes one line.
    QByteArray csv("code,count\n");
    for (const CodeCount& c : histogram.counts())
        csv += QByteArray::number(c.code) + ',' + QByteArray::number(c.count) + '\n';
    return csv;
}

QByteArray AllanCsv(const std::vector<AllanPoint>& points)
{
    // Each line is built as a QString and then converted with toLatin1, since it holds only
    // digits, signs, exponents and commas.
    QByteArray csv("tau_s,adev_v,averaging_samples,terms\n");
    for (const AllanPoint& p : points)
        csv += (Number(p.tauSeconds) + ',' + Number(p.deviationV) + ',' +
                QString::number(p.averagingSamples) + ',' + QString::number(p.terms) + '\n')
                   .toLatin1();
    return csv;
}

QByteArray TrendCsv(const std::vector<TrendPoint>& points)
{
    // An empty figure leaves its field blank between two commas, so every row keeps eight columns.
    const auto optional = [](const std::optional<double>& v) { return v ? Number(*v) : QString(); };
    QByteArray csv("t_s,samples,mean_v,rms_v,tone_hz,tone_vrms,snr_db,thd_db\n");
    for (const TrendPoint& p : points)
        csv += (Number(p.startSeconds) + ',' + QString::number(p.sampleCount) + ',' +
                Number(p.meanV) + ',' + Number(p.rmsV) + ',' + optional(p.toneHz) + ',' +
                optional(p.toneVrms) + ',' + optional(p.snrDb) + ',' + optional(p.thdDb) + '\n')
                   .toLatin1();
    return csv;
}

} // namespace korvex
