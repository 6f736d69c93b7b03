// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MeasureData.h"
#include "metrics/LinePowerSpectrum.h"
#include "metrics/SineFit.h"
#include "metrics/SpectrumSurvey.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korvex {

// What the data set allowed to be measured.
enum class MetricsCondition
{
    NoData,         // no data set, or one too short or of a count the analysis does not take
    Clipped,        // a code at either end of the range or beyond it: nothing can be trusted
    NoTone,         // noise (and DC) only: the noise and DC metrics apply
    ToneAtBandEdge, // a tone too near 0 Hz or half the rate to separate from its mirror image
    Tone,           // a tone: the single-tone and noise metrics apply
};

// Why a metric is empty where the data's condition alone does not say it.
enum class MetricReason
{
    None,
    NoNoise,             // no noise at all: a ratio to the noise has no finite value
    BelowNoise,          // the harmonics do not stand out of the noise under their lobes
    HarmonicsUnresolved, // a harmonic lies within a line of DC, half the rate or another one
    LobesOverlap,        // lobes overlap and the sine fit could not separate them
    BelowCodeResolution, // the noise is below what 24-bit codes can resolve
    NoSpur,              // no line is left outside the fundamental and DC
    FitFailed,           // the sine fit did not converge
};

// The converter and signal metrics of one data set, in SI units. A metric that does not apply
// to the data, or cannot be computed from it, is empty; a value present is always finite.
struct SignalMetrics
{
    MetricsCondition condition = MetricsCondition::NoData;
    int32_t sampleCount = 0;
    double sampleRateHz = 0.0;
    double lineWidthHz = 0.0; // rate / sample count

    // Single tone: the largest line above DC.
    std::optional<double> fundamentalHz;
    std::optional<double> fundamentalVrms;
    std::optional<double> fundamentalDbfs; // against a full-scale sine (2.5 V peak)
    std::optional<double> snrDb;
    std::optional<double> thdDb;  // harmonics 2 .. 9 against the fundamental, dBc (negative)
    std::optional<double> thdNDb; // harmonics and noise against the fundamental, dBc (negative)
    std::optional<double> sinadDb;
    std::optional<double> sfdrDbc;
    std::optional<double> spurHz;
    std::optional<double> enobBits;
    // Why thdDb is empty; the THD the noise under the harmonics' lobes still lets through
    // (dBc) when the reason is BelowNoise.
    MetricReason thdReason = MetricReason::None;
    std::optional<double> thdNoiseLimitDb;
    // Why snrDb, thdNDb, sinadDb and enobBits are empty; the SNR that the codes' quantisation
    // noise allows (dB) when the reason is BelowCodeResolution.
    MetricReason noiseRatioReason = MetricReason::None;
    std::optional<double> snrLimitDb;
    MetricReason sfdrReason = MetricReason::None;
    // True when the harmonics (THD) came from the sine fit, false when from the spectrum's
    // lobes (the fit did not converge).
    bool harmonicsFromFit = false;

    // The tone by the IEEE 1057 sine fit, beside the spectral figures: frequency, amplitude
    // and phase (degrees, cosine at the first sample), SINAD from what the fit of the
    // fundamental leaves and the ENOB from it.
    std::optional<double> fitFundamentalHz;
    std::optional<double> fitFundamentalVrms;
    std::optional<double> fitPhaseDeg;
    std::optional<double> sinadFitDb;
    std::optional<double> enobFitBits;
    MetricReason fitReason = MetricReason::None;

    // Noise over the band 0 .. rate/2, without the tone and its harmonics.
    std::optional<double> noiseRmsV;
    std::optional<double> noiseDensityVPerRtHz;
    std::optional<double> noiseFloorVPerLine; // RMS noise in one line width

    // DC input: the spread of the codes themselves.
    std::optional<double> codeNoiseRms; // codes
    std::optional<double> codeNoisePp;  // codes
    std::optional<double> codeNoiseRmsV;
    std::optional<double> codeNoisePpV;
    std::optional<double> effectiveResolutionBits;
    std::optional<double> noiseFreeResolutionBits; // from the peak-to-peak of these N codes
    // log2(2^24 / (6.6·RMS)): the data-sheet convention, which does not grow with N.
    std::optional<double> noiseFreeResolution6SigmaBits;
    MetricReason codeReason = MetricReason::None;
};

// Computes the metrics of a data set from its codes, converted to volts in double precision,
// with its own analysis: the display spectrum, window and correction play no part (see
// LinePowerSpectrum). The sample rate is the data set's line width times its count. The buffers are
// kept for the next data set of the same length; the analysis runs after a measurement, never
// during one.
class SignalMetricsAnalyser
{
public:
    // Bits of the converter: the resolutions are log2(2^24 / noise in codes).
    static constexpr int32_t kConverterBits = 24;
    // Volts per code: the full range of 5 V over 2^24 codes.
    static constexpr double kVoltsPerCode = kConverterVoltsPerCode;

    SignalMetrics analyse(const TMeasureData& data);

private:
    void fillToneMetrics(const SpectrumSurveyResult& survey, SignalMetrics& m);

    std::vector<double> m_volts;
    LinePowerSpectrum m_spectrum;
    SpectrumSurvey m_survey;
    SineFit m_fit;
};

} // namespace korvex
