// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/SignalMetrics.h"

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

// Power of a full-scale sine, 2.5 V peak: the 0 dBFS of the fundamental's level.
constexpr double kFullScalePower = kFullScaleVolts * kFullScaleVolts / 2.0;
// Volts per code: the full range of 5 V over 2^24 codes.
constexpr double kVoltsPerCode = 2.0 * kFullScaleVolts / 16777216.0;
// The SINAD of an ideal N-bit converter is 6.02·N + 1.76 dB for a full-scale sine.
constexpr double kIdealSinadOffsetDb = 1.76;
constexpr double kIdealSinadPerBitDb = 6.02;

std::optional<double> Finite(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// A power ratio in dB; empty when it is not a positive finite ratio.
std::optional<double> Decibels(double numerator, double denominator)
{
    if (!(numerator > 0.0) || !(denominator > 0.0))
        return std::nullopt;
    return Finite(10.0 * std::log10(numerator / denominator));
}

// log2(2^24 / noise): empty for no noise at all, where the figure has no finite value.
std::optional<double> ResolutionBits(double codeNoise)
{
    if (!(codeNoise > 0.0))
        return std::nullopt;
    return Finite(SignalMetricsAnalyser::kConverterBits - std::log2(codeNoise));
}

void FillToneMetrics(const SpectrumSurveyResult& survey, SignalMetrics& m)
{
    const double fundamental = survey.fundamental.power;
    const double noise = survey.noisePerLine * survey.lineCount;
    m.fundamentalHz = Finite(survey.fundamental.line * m.lineWidthHz);
    m.fundamentalVrms = Finite(std::sqrt(fundamental));
    m.fundamentalDbfs = Decibels(fundamental, kFullScalePower);
    if (survey.noiseKnown)
        m.snrDb = Decibels(fundamental, noise);
    m.thdDb = Decibels(survey.harmonicPower, fundamental);
    if (survey.noiseKnown) {
        // The harmonics' lines carry their own noise already; the rest of the band's noise
        // comes from the mean per line.
        const double rest = survey.noisePerLine * (survey.lineCount - survey.harmonicLines);
        m.thdNDb = Decibels(survey.harmonicPower + rest, fundamental);
        if (m.thdNDb)
            m.sinadDb = -*m.thdNDb;
    }
    if (survey.spurFound) {
        m.sfdrDbc = Decibels(fundamental, survey.spur.power);
        m.spurHz = Finite(survey.spur.line * m.lineWidthHz);
    }
    if (m.sinadDb && m.fundamentalDbfs)
        m.enobBits =
            Finite((*m.sinadDb - kIdealSinadOffsetDb - *m.fundamentalDbfs) / kIdealSinadPerBitDb);
}

void FillNoiseMetrics(const SpectrumSurveyResult& survey, SignalMetrics& m)
{
    if (!survey.noiseKnown)
        return;
    m.noiseRmsV = Finite(std::sqrt(survey.noisePerLine * survey.lineCount));
    m.noiseDensityVPerRtHz = Finite(std::sqrt(survey.noisePerLine / m.lineWidthHz));
    m.noiseFloorVPerLine = Finite(std::sqrt(survey.noisePerLine));
}

// The spread of the codes of a DC input: standard deviation (population) and peak to peak.
void FillCodeMetrics(const TMeasureData& data, SignalMetrics& m)
{
    const int32_t count = data.ad_dnum;
    double sum = 0.0;
    int32_t lowest = data.codes[0];
    int32_t highest = data.codes[0];
    for (int32_t i = 0; i < count; ++i) {
        sum += data.codes[i];
        lowest = std::min(lowest, data.codes[i]);
        highest = std::max(highest, data.codes[i]);
    }
    const double mean = sum / count;
    double squares = 0.0;
    for (int32_t i = 0; i < count; ++i)
        squares += (data.codes[i] - mean) * (data.codes[i] - mean);
    const double rms = std::sqrt(squares / count);
    const double peakToPeak = static_cast<double>(highest - lowest);
    m.codeNoiseRms = Finite(rms);
    m.codeNoisePp = peakToPeak;
    m.codeNoiseRmsV = Finite(rms * kVoltsPerCode);
    m.codeNoisePpV = peakToPeak * kVoltsPerCode;
    m.effectiveResolutionBits = ResolutionBits(rms);
    m.noiseFreeResolutionBits = ResolutionBits(peakToPeak);
}

} // namespace

SignalMetrics SignalMetricsAnalyser::analyse(const TMeasureData& data)
{
    SignalMetrics m;
    const int32_t count = data.ad_dnum;
    const double rate = static_cast<double>(data.deltaF) * count;
    if (count <= 0 || data.volts == nullptr || data.codes == nullptr || !(rate > 0.0) ||
        !std::isfinite(rate))
        return m;
    m.sampleCount = count;
    m.sampleRateHz = rate;
    m.lineWidthHz = rate / count;
    if (HasClippedCode(data)) {
        m.condition = MetricsCondition::Clipped;
        return m;
    }
    if (!m_spectrum.compute(data.volts, count))
        return m;

    const SpectrumSurveyResult survey = m_survey.survey(m_spectrum.powers());
    FillNoiseMetrics(survey, m);
    if (!survey.toneFound) {
        m.condition = MetricsCondition::NoTone;
        FillCodeMetrics(data, m);
    } else if (!survey.toneMeasurable) {
        m.condition = MetricsCondition::ToneAtBandEdge;
    } else {
        m.condition = MetricsCondition::Tone;
        FillToneMetrics(survey, m);
    }
    return m;
}

} // namespace korvex
