// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/SignalMetrics.h"

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

// Power of a full-scale sine, 2.5 V peak: the 0 dBFS of the fundamental's level.
constexpr double kFullScalePower = kFullScaleVolts * kFullScaleVolts / 2.0;
constexpr double kVoltsPerCode = SignalMetricsAnalyser::kVoltsPerCode;
// The quantisation noise of ideal 24-bit codes, q²/12. A measured noise below a quarter of it
// cannot come from 24-bit codes unless their rounding error repeats with the tone and sits in
// its harmonics: a ratio to that noise would print digits of rounding, not of the signal.
constexpr double kQuantisationPower = kVoltsPerCode * kVoltsPerCode / 12.0;
constexpr double kResolvableNoise = kQuantisationPower / 4.0;
// The SINAD of an ideal N-bit converter is 6.02·N + 1.76 dB for a full-scale sine.
constexpr double kIdealSinadOffsetDb = 1.76;
constexpr double kIdealSinadPerBitDb = 6.02;
// Harmonics count as measured when what is left of them after the expected noise is taken
// off stands three standard deviations of that noise above zero.
constexpr double kSignificance = 3.0;
// Neighbouring lines under the window are correlated over about three lines: the noise summed
// over L lines of a lobe scatters by sqrt(3·L) times the noise per line.
constexpr double kCorrelatedLines = 3.0;
// Gaussian noise stays within ±3.3 standard deviations 99.9 % of the time: the data sheets'
// peak-to-peak noise.
constexpr double kPeakToPeakPerRms = 6.6;
constexpr double kTwoPi = 6.283185307179586476925286766559;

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

std::optional<double> EnobBits(const std::optional<double>& sinadDb,
                               const std::optional<double>& dbfs)
{
    if (!sinadDb || !dbfs)
        return std::nullopt;
    return Finite((*sinadDb - kIdealSinadOffsetDb - *dbfs) / kIdealSinadPerBitDb);
}

// The harmonics of the tone, each less the noise expected in what measured it.
struct Harmonics
{
    double power = 0.0;         // V², the noise expected in them taken off
    double noiseVariance = 0.0; // V⁴, the scatter of that noise
    bool resolved = true;
    bool spurFound = false; // the largest harmonic, for the spur when the fit gave them
    double spurPower = 0.0;
    double spurLine = 0.0;
};

void FillNoiseMetrics(const SpectrumSurveyResult& survey, SignalMetrics& m)
{
    if (!survey.noiseKnown)
        return;
    m.noiseRmsV = Finite(std::sqrt(survey.noisePerLine * survey.lineCount));
    m.noiseDensityVPerRtHz = Finite(std::sqrt(survey.noisePerLine / m.lineWidthHz));
    m.noiseFloorVPerLine = Finite(std::sqrt(survey.noisePerLine));
}

// The spread of the codes of a DC input: standard deviation (population) and peak to peak.
// The span is taken in 64 bits, where no pair of int32 codes overflows it.
// The analysis works in the converter's volts per code; a foreign recording's codes stand for
// another step, and only the figures in volts change with it (every ratio stays).
void ScaleVolts(double factor, SignalMetrics& m)
{
    if (factor == 1.0)
        return;
    for (std::optional<double>* volts :
         {&m.fundamentalVrms, &m.fitFundamentalVrms, &m.noiseRmsV, &m.noiseDensityVPerRtHz,
          &m.noiseFloorVPerLine, &m.codeNoiseRmsV, &m.codeNoisePpV}) {
        if (*volts)
            **volts *= factor;
    }
}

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
    const double peakToPeak = static_cast<double>(int64_t{highest} - int64_t{lowest});
    m.codeNoiseRms = Finite(rms);
    m.codeNoisePp = peakToPeak;
    m.codeNoiseRmsV = Finite(rms * kVoltsPerCode);
    m.codeNoisePpV = peakToPeak * kVoltsPerCode;
    m.effectiveResolutionBits = ResolutionBits(rms);
    m.noiseFreeResolutionBits = ResolutionBits(peakToPeak);
    m.noiseFreeResolution6SigmaBits = ResolutionBits(kPeakToPeakPerRms * rms);
    if (!(rms > 0.0))
        m.codeReason = MetricReason::NoNoise;
}

void FillFitMetrics(const SineFitResult& fit, double rate, SignalMetrics& m)
{
    if (!fit.converged) {
        m.fitReason = MetricReason::FitFailed;
        return;
    }
    const double fundamental = fit.power[0];
    m.fitFundamentalHz = Finite(fit.cyclesPerSample * rate);
    m.fitFundamentalVrms = Finite(std::sqrt(fundamental));
    m.fitPhaseDeg = Finite(fit.phase[0] * 360.0 / kTwoPi);
    // A harmonic the model had to leave out went into DC, the fundamental or the residual,
    // and the fit's SINAD would count it wherever it went.
    if (std::find(fit.separable.begin(), fit.separable.end(), false) != fit.separable.end()) {
        m.fitReason = MetricReason::HarmonicsUnresolved;
        return;
    }
    // What the four-parameter fit of the fundamental alone would leave: the harmonics the
    // extended fit took out, and its own residual.
    double rest = fit.residualPower;
    for (size_t h = 1; h < fit.power.size(); ++h)
        rest += fit.power[h];
    if (!(rest >= kResolvableNoise)) {
        m.fitReason = MetricReason::BelowCodeResolution;
        return;
    }
    m.sinadFitDb = Decibels(fundamental, rest);
    m.enobFitBits = EnobBits(m.sinadFitDb, Decibels(fundamental, kFullScalePower));
}

Harmonics SpectralHarmonics(const SpectrumSurveyResult& survey)
{
    Harmonics harmonics;
    const double perLine = survey.noisePerLine;
    for (size_t i = 0; i < survey.harmonicPowers.size(); ++i) {
        // Each lobe's lines carry their own noise: p per line.
        harmonics.power += survey.harmonicPowers[i] - perLine * survey.harmonicLines[i];
        harmonics.noiseVariance += perLine * perLine * kCorrelatedLines * survey.harmonicLines[i];
    }
    return harmonics;
}

// The fit's harmonics: each coefficient carries noise of variance 2·σ²/N, so each harmonic's
// mean square holds the noise of one line (σ² / (N/2)).
Harmonics FittedHarmonics(const SineFitResult& fit, const SpectrumSurveyResult& survey)
{
    Harmonics harmonics;
    const double perLine = survey.noisePerLine;
    const double n = 2.0 * survey.lineCount;
    for (int32_t h = 2; h <= SineFitResult::kLastHarmonic; ++h) {
        const size_t i = static_cast<size_t>(h - 1);
        if (!fit.separable[i]) {
            harmonics.resolved = false;
            continue;
        }
        harmonics.power += fit.power[i] - perLine;
        harmonics.noiseVariance += perLine * perLine;
        if (fit.power[i] > harmonics.spurPower) {
            const double folded = std::fmod(fit.cyclesPerSample * h * n, n);
            harmonics.spurFound = true;
            harmonics.spurPower = fit.power[i];
            harmonics.spurLine = folded > n / 2.0 ? n - folded : folded;
        }
    }
    return harmonics;
}

} // namespace

void SignalMetricsAnalyser::fillToneMetrics(const SpectrumSurveyResult& survey, SignalMetrics& m)
{
    const int32_t n = m.sampleCount;
    const SineFitResult fit =
        m_fit.fit(m_volts.data(), n, survey.fundamental.line / static_cast<double>(n));
    FillFitMetrics(fit, m.sampleRateHz, m);

    // Where lobes overlap, the lines cannot give the fundamental's power: the fit does.
    const bool separated = survey.lobesOverlap && fit.converged;
    const double fundamental = separated ? fit.power[0] : survey.fundamental.power;
    const double noise = survey.noisePerLine * survey.lineCount;
    m.fundamentalHz = Finite(separated ? fit.cyclesPerSample * m.sampleRateHz
                                       : survey.fundamental.line * m.lineWidthHz);
    m.fundamentalVrms = Finite(std::sqrt(fundamental));
    m.fundamentalDbfs = Decibels(fundamental, kFullScalePower);
    if (!survey.noiseKnown || !(noise > 0.0)) {
        m.noiseRatioReason = MetricReason::NoNoise;
    } else if (noise < kResolvableNoise) {
        m.noiseRatioReason = MetricReason::BelowCodeResolution;
        m.snrLimitDb = Decibels(fundamental, kQuantisationPower);
    } else {
        m.snrDb = Decibels(fundamental, noise);
    }
    if (survey.lobesOverlap && !fit.converged) {
        m.thdReason = MetricReason::LobesOverlap;
        m.sfdrReason = MetricReason::LobesOverlap;
        if (m.noiseRatioReason == MetricReason::None)
            m.noiseRatioReason = MetricReason::LobesOverlap;
        return;
    }

    // The harmonics from the fit whenever it converged: each carries the noise of one line,
    // where a lobe of the spectrum carries that of fifteen, so far weaker harmonics stand out
    // of the noise. The spectrum's lobes serve when the fit did not converge.
    m.harmonicsFromFit = fit.converged;
    const Harmonics harmonics =
        fit.converged ? FittedHarmonics(fit, survey) : SpectralHarmonics(survey);
    const double thdFundamental = fit.converged ? fit.power[0] : fundamental;
    const double threshold = kSignificance * std::sqrt(harmonics.noiseVariance);
    if (!harmonics.resolved) {
        m.thdReason = MetricReason::HarmonicsUnresolved;
    } else if (!(harmonics.power > threshold)) {
        m.thdReason = MetricReason::BelowNoise;
        m.thdNoiseLimitDb = Decibels(threshold, thdFundamental);
    } else {
        m.thdDb = Decibels(harmonics.power, thdFundamental);
    }
    // Harmonics and noise: the harmonics without their noise, and the noise of the whole band.
    if (!harmonics.resolved) {
        if (m.noiseRatioReason == MetricReason::None)
            m.noiseRatioReason = MetricReason::HarmonicsUnresolved;
    } else if (m.snrDb) {
        m.thdNDb = Decibels(harmonics.power + noise, fundamental);
        if (m.thdNDb)
            m.sinadDb = -*m.thdNDb;
        m.enobBits = EnobBits(m.sinadDb, m.fundamentalDbfs);
    }

    double spurPower = survey.spurFound ? survey.spur.power : 0.0;
    double spurLine = survey.spur.line;
    if (separated && harmonics.spurFound && harmonics.spurPower > spurPower) {
        spurPower = harmonics.spurPower;
        spurLine = harmonics.spurLine;
    }
    if (survey.spurFound || (separated && harmonics.spurFound)) {
        m.sfdrDbc = Decibels(fundamental, spurPower);
        m.spurHz = Finite(spurLine * m.lineWidthHz);
    }
    if (!m.sfdrDbc)
        m.sfdrReason = MetricReason::NoSpur;
}

SignalMetrics SignalMetricsAnalyser::analyse(const TMeasureData& data)
{
    SignalMetrics m;
    const int32_t count = data.ad_dnum;
    const double rate = static_cast<double>(data.deltaF) * count;
    if (count <= 0 || data.codes == nullptr || !(rate > 0.0) || !std::isfinite(rate))
        return m;
    m.sampleCount = count;
    m.sampleRateHz = rate;
    m.lineWidthHz = rate / count;
    if (HasClippedCode(data)) {
        m.condition = MetricsCondition::Clipped;
        return m;
    }
    // The volts again from the codes, in double precision: single-precision volts round
    // at 2^-24 of their value, a noise as large as the 24-bit codes' own near full scale.
    m_volts.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        m_volts[static_cast<size_t>(i)] =
            static_cast<double>(OffsetFromMidScale(data.codes[i])) * kVoltsPerCode;
    if (!m_spectrum.compute(m_volts.data(), count))
        return m;

    const SpectrumSurveyResult survey =
        m_survey.survey(m_spectrum.powers(), kResolvableNoise / (count / 2));
    FillNoiseMetrics(survey, m);
    if (!survey.toneFound) {
        m.condition = MetricsCondition::NoTone;
        FillCodeMetrics(data, m);
    } else if (!survey.toneMeasurable) {
        m.condition = MetricsCondition::ToneAtBandEdge;
    } else {
        m.condition = MetricsCondition::Tone;
        fillToneMetrics(survey, m);
    }
    ScaleVolts(data.voltsPerCode / kVoltsPerCode, m);
    return m;
}

} // namespace korvex
