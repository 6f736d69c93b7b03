// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/MetricsReport.h"

#include "core/JsonNumber.h"
#include "core/VoltsText.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvex {
namespace {

// Fixed-point text with exactly `decimals` digits after the point; for example, Fixed(-3.14159, 2)
// gives "-3.14".
QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// A value with a unit, or "－" when it does not apply.
QString WithUnit(const std::optional<double>& value, int decimals, const char* unit)
{
    if (!value)
        return kNotApplicable;
    // The unit is read as UTF-8 so that units such as "°" come through; for example, 12.3456 with
    // 2 decimals and "dB" reads "12.35 dB".
    return Fixed(*value, decimals) + QLatin1Char(' ') + QString::fromUtf8(unit);
}

// Volts in V, mV, µV or nV to five significant digits; `suffix` follows the unit ("rms",
// "/√Hz").
QString ScaledVolts(double volts, const char* suffix)
{
    const QString text = ScaledVoltsText(volts, 5);
    // When ScaledVoltsText gives no text, the suffix is left off as well, so the result stays
    // empty instead of reading "rms" alone.
    return text.isEmpty() ? text : text + QString::fromUtf8(suffix);
}

QString Volts(const std::optional<double>& volts, const char* suffix)
{
    // An empty value gives the dash, and the dash takes no suffix.
    return volts ? ScaledVolts(*volts, suffix) : kNotApplicable;
}

// A spread in codes with the same in volts beside it.
QString Codes(const std::optional<double>& codes, int decimals, const std::optional<double>& volts,
              const char* suffix)
{
    // The code spread and its volts must both be present; if either is missing, the whole row is
    // the dash.
    if (!codes || !volts)
        return kNotApplicable;
    // For example, 1.234 codes with 2 decimals read "1.23 LSB (", then the scaled volts with the
    // suffix, then ")".
    return Fixed(*codes, decimals) + QStringLiteral(" LSB (") + ScaledVolts(*volts, suffix) +
           QLatin1Char(')');
}

// A frequency to four decimals, and to four significant digits below 1 Hz, so that the slow
// rates' fractions of a hertz keep their digits.
QString FrequencyText(double hz)
{
    // digits is the decimal exponent floor(log10|hz|); zero is given exponent 0, so log10 never
    // sees 0.
    const int digits = hz == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(hz))));
    // The decimals are max(4, 3 − exponent): 1000 Hz (exponent 3) keeps 4 decimals, while 0.0123
    // Hz (exponent −2) gets 5, giving "0.01230 Hz", which is four significant digits.
    return Fixed(hz, std::max(4, 3 - digits)) + QStringLiteral(" Hz");
}

QString Frequency(const std::optional<double>& hz)
{
    return hz ? FrequencyText(*hz) : kNotApplicable;
}

QString FloorText(const SignalMetrics& m)
{
    // The negated comparison also sends NaN and values of 0 or less to the dash, where log10 would
    // give −inf or NaN.
    if (!m.noiseFloorVPerLine || !(*m.noiseFloorVPerLine > 0.0))
        return kNotApplicable;
    // A voltage per line in dBV is 20·log10(V); for example, 1 µV per line reads −120.00 dBV,
    // followed by the line width it applies to.
    return Fixed(20.0 * std::log10(*m.noiseFloorVPerLine), 2) + QStringLiteral(" dBV (Δf ") +
           FrequencyText(m.lineWidthHz) + QLatin1Char(')');
}

// Why a value is missing, for the window: the dash, with the reason where the data's
// condition does not already say it.
QString Missing(MetricReason reason)
{
    // None breaks out of the switch and ends at the bare dash below; each other reason appends its
    // own text in parentheses.
    switch (reason) {
    case MetricReason::None:
        break;
    case MetricReason::NoNoise:
        return kNotApplicable + QStringLiteral(" (雑音なし)");
    case MetricReason::BelowNoise:
        return kNotApplicable + QStringLiteral(" (雑音以下)");
    case MetricReason::HarmonicsUnresolved:
        return kNotApplicable + QStringLiteral(" (高調波が分離できません)");
    case MetricReason::LobesOverlap:
        return kNotApplicable + QStringLiteral(" (成分が重なっています)");
    case MetricReason::BelowCodeResolution:
        return kNotApplicable + QStringLiteral(" (24ビットコードの分解能以下)");
    case MetricReason::NoSpur:
        return kNotApplicable + QStringLiteral(" (スプリアスなし)");
    case MetricReason::FitFailed:
        return kNotApplicable + QStringLiteral(" (フィットが収束しません)");
    }
    return kNotApplicable;
}

QString Or(const QString& text, MetricReason reason)
{
    // The reason is added only when the text is exactly the dash, which is when the value was
    // empty; a present value keeps its number.
    return text == kNotApplicable ? Missing(reason) : text;
}

// THD, or below the noise with the limit the noise sets.
QString ThdText(const SignalMetrics& m)
{
    // Only an empty THD whose reason is BelowNoise and that has a noise limit is shown as an upper
    // bound, for example "< -120.00 dB"; any other case gets the value, or the dash with its
    // reason.
    if (!m.thdDb && m.thdReason == MetricReason::BelowNoise && m.thdNoiseLimitDb)
        return QStringLiteral("< ") + Fixed(*m.thdNoiseLimitDb, 2) +
               QStringLiteral(" dB (雑音以下)");
    return Or(WithUnit(m.thdDb, 2, "dB"), m.thdReason);
}

// SNR, or the limit of the 24-bit codes when the noise is below what they resolve.
QString SnrText(const SignalMetrics& m)
{
    // An SNR left empty because the noise lies under the codes' resolution is shown instead as a
    // lower bound from its limit, for example "> 146.25 dB".
    if (!m.snrDb && m.noiseRatioReason == MetricReason::BelowCodeResolution && m.snrLimitDb)
        return QStringLiteral("> ") + Fixed(*m.snrLimitDb, 2) +
               QStringLiteral(" dB (24ビットコードの限界)");
    return Or(WithUnit(m.snrDb, 2, "dB"), m.noiseRatioReason);
}

// The measured noise-free resolution depends on the count: the count goes beside it.
QString NoiseFreeText(const SignalMetrics& m)
{
    // With no value, only the dash and codeReason are shown; the count appears only next to a
    // number.
    if (!m.noiseFreeResolutionBits)
        return Missing(m.codeReason);
    // For example, 18.5 bits over 4096 samples reads "18.50 bit (N = 4096)".
    return Fixed(*m.noiseFreeResolutionBits, 2) + QStringLiteral(" bit (N = ") +
           QString::number(m.sampleCount) + QLatin1Char(')');
}

QString ConditionName(MetricsCondition condition)
{
    // These are the condition's names in the JSON; Tone breaks out of the switch and reaches
    // "tone" at the end, as any value not listed would.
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

QString ReasonName(MetricReason reason)
{
    // None gives an empty string; NullReason never writes it, because it tests for None before
    // calling this.
    switch (reason) {
    case MetricReason::None:
        break;
    case MetricReason::NoNoise:
        return QStringLiteral("no_noise");
    case MetricReason::BelowNoise:
        return QStringLiteral("below_noise");
    case MetricReason::HarmonicsUnresolved:
        return QStringLiteral("harmonics_unresolved");
    case MetricReason::LobesOverlap:
        return QStringLiteral("lobes_overlap");
    case MetricReason::BelowCodeResolution:
        return QStringLiteral("below_code_resolution");
    case MetricReason::NoSpur:
        return QStringLiteral("no_spur");
    case MetricReason::FitFailed:
        return QStringLiteral("fit_failed");
    }
    return {};
}

// The groups of metrics and what their absence says when nothing more particular does.
enum class Group
{
    Tone,  // needs a tone clear of the band's edges
    Noise, // needs the noise lines, tone or not
    Codes, // needs a DC input: no tone
    Limit, // a limit given only with its reason
};

// Why a metric of `group` is null: the particular reason, else what the condition says.
QString NullReason(const SignalMetrics& m, Group group, MetricReason particular)
{
    // A reason the analysis set for this metric wins over anything the condition implies.
    if (particular != MetricReason::None)
        return ReasonName(particular);
    // With a tone, a null code metric means a tone is present and a null limit means no limit
    // applied; tone and noise metrics fall through to the condition's own name.
    if (m.condition == MetricsCondition::Tone || m.condition == MetricsCondition::ToneAtBandEdge) {
        if (group == Group::Codes)
            return QStringLiteral("tone_present");
        if (group == Group::Limit)
            return QStringLiteral("not_limited");
    }
    // Without a tone, tone metrics read "no_tone" and limits "not_limited"; noise metrics fall
    // through, since they are measured with or without a tone.
    if (m.condition == MetricsCondition::NoTone && group != Group::Noise)
        return group == Group::Limit ? QStringLiteral("not_limited") : QStringLiteral("no_tone");
    // Otherwise the condition's name, so every null metric of clipped data reads "clipped" and of
    // missing data "no_data".
    return ConditionName(m.condition);
}

} // namespace

QString MetricsConditionText(MetricsCondition condition)
{
    // Tone breaks out of the switch and reaches the single-tone text at the end, which any value
    // not listed would also get.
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
    // THD+N, SINAD and ENOB explain a dash with noiseRatioReason, SFDR with sfdrReason, the 6.6σ
    // row with codeReason and the sine-fit SINAD and ENOB with fitReason; rows built with plain
    // WithUnit, Frequency, Volts or Codes show the bare dash.
    return {
        {QStringLiteral("信号"), MetricsConditionText(m.condition)},
        {QStringLiteral("基本波周波数"), Frequency(m.fundamentalHz)},
        {QStringLiteral("基本波振幅"), Volts(m.fundamentalVrms, "rms")},
        {QStringLiteral("基本波レベル"), WithUnit(m.fundamentalDbfs, 2, "dBFS")},
        {QStringLiteral("SNR"), SnrText(m)},
        {QStringLiteral("THD (2～9次)"), ThdText(m)},
        {QStringLiteral("THD+N"), Or(WithUnit(m.thdNDb, 2, "dB"), m.noiseRatioReason)},
        {QStringLiteral("SINAD"), Or(WithUnit(m.sinadDb, 2, "dB"), m.noiseRatioReason)},
        {QStringLiteral("SFDR"), Or(WithUnit(m.sfdrDbc, 2, "dBc"), m.sfdrReason)},
        {QStringLiteral("最大スプリアス周波数"), Frequency(m.spurHz)},
        {QStringLiteral("ENOB (有効ビット数)"),
         Or(WithUnit(m.enobBits, 2, "bit"), m.noiseRatioReason)},
        {QStringLiteral("ノイズ実効値"), Volts(m.noiseRmsV, "rms")},
        {QStringLiteral("ノイズ密度"), Volts(m.noiseDensityVPerRtHz, "/√Hz")},
        {QStringLiteral("ノイズフロア (1ライン)"), FloorText(m)},
        {QStringLiteral("コードノイズ実効値"), Codes(m.codeNoiseRms, 2, m.codeNoiseRmsV, "rms")},
        {QStringLiteral("コードノイズ p-p"), Codes(m.codeNoisePp, 0, m.codeNoisePpV, "")},
        {QStringLiteral("実効分解能"), WithUnit(m.effectiveResolutionBits, 2, "bit")},
        {QStringLiteral("ノイズフリー分解能"), NoiseFreeText(m)},
        {QStringLiteral("ノイズフリー分解能 (6.6σ)"),
         Or(WithUnit(m.noiseFreeResolution6SigmaBits, 2, "bit"), m.codeReason)},
        {QStringLiteral("基本波周波数 (サインフィット)"), Frequency(m.fitFundamentalHz)},
        {QStringLiteral("基本波振幅 (サインフィット)"), Volts(m.fitFundamentalVrms, "rms")},
        {QStringLiteral("基本波位相 (サインフィット)"), WithUnit(m.fitPhaseDeg, 2, "°")},
        {QStringLiteral("SINAD (サインフィット)"),
         Or(WithUnit(m.sinadFitDb, 2, "dB"), m.fitReason)},
        {QStringLiteral("ENOB (サインフィット)"),
         Or(WithUnit(m.enobFitBits, 2, "bit"), m.fitReason)},
    };
}

std::vector<QString> MetricsWidestValues()
{
    // Sample texts of the widest kinds a row produces: a floor with a very narrow line width, the
    // SNR and THD bounds and three reason texts; the caller sizes its value column to fit them.
    return {QStringLiteral("-157.19 dBV (Δf 0.00001907 Hz)"),
            QStringLiteral("> 146.25 dB (24ビットコードの限界)"),
            QStringLiteral("< -163.98 dB (雑音以下)"),
            Missing(MetricReason::BelowCodeResolution),
            Missing(MetricReason::HarmonicsUnresolved),
            Missing(MetricReason::FitFailed)};
}

QJsonObject MetricsJson(const SignalMetrics& m)
{
    // One member of the JSON: its name, a reference into m (good only for this call), the group
    // that picks the default null reason, and the metric's own reason.
    struct Number
    {
        const char* name;
        const std::optional<double>& value;
        Group group;
        MetricReason reason;
    };
    const MetricReason none = MetricReason::None;
    // The limits carry no reason of their own, so a null limit is explained by the condition
    // alone; spur_hz shares sfdrReason with sfdr_dbc, and the code metrics share codeReason only
    // for the resolution figures.
    const Number numbers[] = {
        {"fundamental_hz", m.fundamentalHz, Group::Tone, none},
        {"fundamental_vrms", m.fundamentalVrms, Group::Tone, none},
        {"fundamental_dbfs", m.fundamentalDbfs, Group::Tone, none},
        {"snr_db", m.snrDb, Group::Tone, m.noiseRatioReason},
        {"snr_limit_db", m.snrLimitDb, Group::Limit, none},
        {"thd_db", m.thdDb, Group::Tone, m.thdReason},
        {"thd_noise_limit_db", m.thdNoiseLimitDb, Group::Limit, none},
        {"thd_n_db", m.thdNDb, Group::Tone, m.noiseRatioReason},
        {"sinad_db", m.sinadDb, Group::Tone, m.noiseRatioReason},
        {"sfdr_dbc", m.sfdrDbc, Group::Tone, m.sfdrReason},
        {"spur_hz", m.spurHz, Group::Tone, m.sfdrReason},
        {"enob_bits", m.enobBits, Group::Tone, m.noiseRatioReason},
        {"fit_fundamental_hz", m.fitFundamentalHz, Group::Tone, m.fitReason},
        {"fit_fundamental_vrms", m.fitFundamentalVrms, Group::Tone, m.fitReason},
        {"fit_phase_deg", m.fitPhaseDeg, Group::Tone, m.fitReason},
        {"sinad_fit_db", m.sinadFitDb, Group::Tone, m.fitReason},
        {"enob_fit_bits", m.enobFitBits, Group::Tone, m.fitReason},
        {"noise_rms_v", m.noiseRmsV, Group::Noise, none},
        {"noise_density_v_per_rthz", m.noiseDensityVPerRtHz, Group::Noise, none},
        {"noise_floor_v_per_line", m.noiseFloorVPerLine, Group::Noise, none},
        {"code_noise_rms", m.codeNoiseRms, Group::Codes, none},
        {"code_noise_pp", m.codeNoisePp, Group::Codes, none},
        {"code_noise_rms_v", m.codeNoiseRmsV, Group::Codes, none},
        {"code_noise_pp_v", m.codeNoisePpV, Group::Codes, none},
        {"effective_resolution_bits", m.effectiveResolutionBits, Group::Codes, m.codeReason},
        {"noise_free_resolution_bits", m.noiseFreeResolutionBits, Group::Codes, m.codeReason},
        {"noise_free_resolution_6sigma_bits", m.noiseFreeResolution6SigmaBits, Group::Codes,
         m.codeReason},
    };
    QJsonObject json;
    json.insert(QStringLiteral("schema_version"), kMetricsSchemaVersion);
    json.insert(QStringLiteral("condition"), ConditionName(m.condition));
    json.insert(QStringLiteral("sample_count"), m.sampleCount);
    // A rate that is not positive, or is NaN, writes null for both the sample rate and the line
    // width.
    const bool rateKnown = m.sampleRateHz > 0.0;
    // Both come from the data set's single-precision line width (times a power of two), so
    // they are written with a float's shortest digits.
    json.insert(QStringLiteral("sample_rate_hz"),
                rateKnown ? JsonNumber(static_cast<float>(m.sampleRateHz))
                          : QJsonValue(QJsonValue::Null));
    json.insert(QStringLiteral("line_width_hz"), rateKnown
                                                     ? JsonNumber(static_cast<float>(m.lineWidthHz))
                                                     : QJsonValue(QJsonValue::Null));
    // Only the Tone condition records how the harmonics were measured; every other condition,
    // ToneAtBandEdge included, writes null here.
    const bool tone = m.condition == MetricsCondition::Tone;
    json.insert(QStringLiteral("harmonics_method"), !tone ? QJsonValue(QJsonValue::Null)
                                                    : m.harmonicsFromFit
                                                        ? QJsonValue(QStringLiteral("sine_fit"))
                                                        : QJsonValue(QStringLiteral("spectrum")));
    QJsonObject reasons;
    // Every name is written whatever its value; only the empty metrics also get an entry in
    // reasons, under the same name.
    for (const Number& number : numbers) {
        json.insert(QString::fromLatin1(number.name), JsonNumber(number.value));
        if (!number.value)
            reasons.insert(QString::fromLatin1(number.name),
                           NullReason(m, number.group, number.reason));
    }
    // reasons is written even when it is empty, so scripts always find the member.
    json.insert(QStringLiteral("reasons"), reasons);
    return json;
}

} // namespace korvex
