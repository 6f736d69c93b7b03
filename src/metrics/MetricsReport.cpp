// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/MetricsReport.h"

#include "core/JsonNumber.h"

#include <QJsonValue>

#include <cmath>
#include <utility>

namespace korvex {
namespace {

QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// A value with a unit, or "－" when it does not apply.
QString WithUnit(const std::optional<double>& value, int decimals, const char* unit)
{
    if (!value)
        return kNotApplicable;
    return Fixed(*value, decimals) + QLatin1Char(' ') + QString::fromUtf8(unit);
}

// Volts in V, mV, µV or nV, whichever keeps the number at 1 or more, to five significant
// digits; `suffix` follows the unit ("rms", "/√Hz").
QString ScaledVolts(double volts, const char* suffix)
{
    struct Scale
    {
        double from;
        double factor;
        const char* prefix;
    };
    static constexpr Scale kScales[] = {
        {1.0, 1.0, ""}, {1e-3, 1e3, "m"}, {1e-6, 1e6, "µ"}, {0.0, 1e9, "n"}};
    const double magnitude = std::fabs(volts);
    for (const Scale& scale : kScales) {
        if (magnitude >= scale.from) {
            const double scaled = volts * scale.factor;
            const int digits =
                scaled == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(scaled))));
            const int decimals = std::clamp(4 - digits, 0, 4);
            return Fixed(scaled, decimals) + QLatin1Char(' ') + QString::fromUtf8(scale.prefix) +
                   QStringLiteral("V") + QString::fromUtf8(suffix);
        }
    }
    return {};
}

QString Volts(const std::optional<double>& volts, const char* suffix)
{
    return volts ? ScaledVolts(*volts, suffix) : kNotApplicable;
}

// A spread in codes with the same in volts beside it.
QString Codes(const std::optional<double>& codes, int decimals, const std::optional<double>& volts,
              const char* suffix)
{
    if (!codes || !volts)
        return kNotApplicable;
    return Fixed(*codes, decimals) + QStringLiteral(" LSB (") + ScaledVolts(*volts, suffix) +
           QLatin1Char(')');
}

QString FloorText(const SignalMetrics& m)
{
    if (!m.noiseFloorVPerLine || !(*m.noiseFloorVPerLine > 0.0))
        return kNotApplicable;
    return Fixed(20.0 * std::log10(*m.noiseFloorVPerLine), 2) + QStringLiteral(" dBV (Δf ") +
           Fixed(m.lineWidthHz, 4) + QStringLiteral(" Hz)");
}

QString ConditionName(MetricsCondition condition)
{
    switch (condition) {
    case MetricsCondition::NoData:
        return QStringLiteral("no_data");
    case MetricsCondition::Clipped:
        return QStringLiteral("clipped");
    case MetricsCondition::NoTone:
        return QStringLiteral("no_tone");
    case MetricsCondition::ToneAtBandEdge:
        return QStringLiteral("tone_at_band_edge");
    case MetricsCondition::Tone:
        break;
    }
    return QStringLiteral("tone");
}

QJsonValue JsonNumber(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

QString MetricsConditionText(MetricsCondition condition)
{
    switch (condition) {
    case MetricsCondition::NoData:
        return QStringLiteral("データがありません");
    case MetricsCondition::Clipped:
        return QStringLiteral("入力がクリップしています");
    case MetricsCondition::NoTone:
        return QStringLiteral("トーンなし (雑音と直流)");
    case MetricsCondition::ToneAtBandEdge:
        return QStringLiteral("トーンが帯域の端にあります");
    case MetricsCondition::Tone:
        break;
    }
    return QStringLiteral("単一トーン");
}

std::vector<MetricsRow> MetricsRows(const SignalMetrics& m)
{
    return {
        {QStringLiteral("信号"), MetricsConditionText(m.condition)},
        {QStringLiteral("基本波周波数"), WithUnit(m.fundamentalHz, 4, "Hz")},
        {QStringLiteral("基本波振幅"), Volts(m.fundamentalVrms, "rms")},
        {QStringLiteral("基本波レベル"), WithUnit(m.fundamentalDbfs, 2, "dBFS")},
        {QStringLiteral("SNR"), WithUnit(m.snrDb, 2, "dB")},
        {QStringLiteral("THD (2～9次)"), WithUnit(m.thdDb, 2, "dB")},
        {QStringLiteral("THD+N"), WithUnit(m.thdNDb, 2, "dB")},
        {QStringLiteral("SINAD"), WithUnit(m.sinadDb, 2, "dB")},
        {QStringLiteral("SFDR"), WithUnit(m.sfdrDbc, 2, "dBc")},
        {QStringLiteral("最大スプリアス周波数"), WithUnit(m.spurHz, 4, "Hz")},
        {QStringLiteral("ENOB (有効ビット数)"), WithUnit(m.enobBits, 2, "bit")},
        {QStringLiteral("ノイズ実効値"), Volts(m.noiseRmsV, "rms")},
        {QStringLiteral("ノイズ密度"), Volts(m.noiseDensityVPerRtHz, "/√Hz")},
        {QStringLiteral("ノイズフロア (1ライン)"), FloorText(m)},
        {QStringLiteral("コードノイズ実効値"), Codes(m.codeNoiseRms, 2, m.codeNoiseRmsV, "rms")},
        {QStringLiteral("コードノイズ p-p"), Codes(m.codeNoisePp, 0, m.codeNoisePpV, "")},
        {QStringLiteral("実効分解能"), WithUnit(m.effectiveResolutionBits, 2, "bit")},
        {QStringLiteral("ノイズフリー分解能"), WithUnit(m.noiseFreeResolutionBits, 2, "bit")},
    };
}

QJsonObject MetricsJson(const SignalMetrics& m)
{
    const std::pair<const char*, const std::optional<double>&> numbers[] = {
        {"fundamental_hz", m.fundamentalHz},
        {"fundamental_vrms", m.fundamentalVrms},
        {"fundamental_dbfs", m.fundamentalDbfs},
        {"snr_db", m.snrDb},
        {"thd_db", m.thdDb},
        {"thd_n_db", m.thdNDb},
        {"sinad_db", m.sinadDb},
        {"sfdr_dbc", m.sfdrDbc},
        {"spur_hz", m.spurHz},
        {"enob_bits", m.enobBits},
        {"noise_rms_v", m.noiseRmsV},
        {"noise_density_v_per_rthz", m.noiseDensityVPerRtHz},
        {"noise_floor_v_per_line", m.noiseFloorVPerLine},
        {"code_noise_rms", m.codeNoiseRms},
        {"code_noise_pp", m.codeNoisePp},
        {"code_noise_rms_v", m.codeNoiseRmsV},
        {"code_noise_pp_v", m.codeNoisePpV},
        {"effective_resolution_bits", m.effectiveResolutionBits},
        {"noise_free_resolution_bits", m.noiseFreeResolutionBits},
    };
    QJsonObject json;
    json.insert(QStringLiteral("condition"), ConditionName(m.condition));
    json.insert(QStringLiteral("sample_count"), m.sampleCount);
    const bool rateKnown = m.sampleRateHz > 0.0;
    // Both come from the data set's single-precision line width (times a power of two), so
    // they are written with a float's shortest digits.
    json.insert(QStringLiteral("sample_rate_hz"),
                rateKnown ? JsonNumber(static_cast<float>(m.sampleRateHz))
                          : QJsonValue(QJsonValue::Null));
    json.insert(QStringLiteral("line_width_hz"), rateKnown
                                                     ? JsonNumber(static_cast<float>(m.lineWidthHz))
                                                     : QJsonValue(QJsonValue::Null));
    for (const auto& [name, value] : numbers)
        json.insert(QString::fromLatin1(name), JsonNumber(value));
    return json;
}

} // namespace korvex
