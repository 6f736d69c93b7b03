// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MeasureData.h"
#include "metrics/LinePowerSpectrum.h"
#include "metrics/SpectrumSurvey.h"

#include <cstdint>
#include <optional>

namespace korvex {

// What the data set allowed to be measured.
enum class MetricsCondition
{
    NoData,         // no data set, or one too short or of a count the analysis does not take
    Clipped,        // a code at either end of the range: nothing can be trusted
    NoTone,         // noise (and DC) only: the noise and DC metrics apply
    ToneAtBandEdge, // a tone too near 0 Hz or half the rate to separate from its mirror image
    Tone,           // a tone: the single-tone and noise metrics apply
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
    std::optional<double> noiseFreeResolutionBits;
};

// Computes the metrics of a data set from its volts and codes with its own analysis: the
// display spectrum, window and correction play no part (see LinePowerSpectrum). The sample
// rate is the data set's line width times its count. The buffers are kept for the next data
// set of the same length; the analysis runs after a measurement, never during one.
class SignalMetricsAnalyser
{
public:
    // Bits of the converter: the resolutions are log2(2^24 / noise in codes).
    static constexpr int32_t kConverterBits = 24;

    SignalMetrics analyse(const TMeasureData& data);

private:
    LinePowerSpectrum m_spectrum;
    SpectrumSurvey m_survey;
};

} // namespace korvex
