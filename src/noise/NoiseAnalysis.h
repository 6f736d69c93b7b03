// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SampleStream.h"
#include "noise/AllanDeviation.h"
#include "noise/CodeHistogram.h"
#include "noise/LineFit.h"
#include "noise/LowFrequencyPeakToPeak.h"
#include "noise/TrendBlocks.h"
#include "spectrum/WelchAverager.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korvex {

// A band to integrate the noise density over.
struct FrequencyBand
{
    double fromHz = 0.0;
    double toHz = 0.0;
};

struct NoiseSettings
{
    double trendBlockSeconds = TrendBlocks::kDefaultBlockSeconds;
    int allanExactOctaves = OverlappingAllanDeviation::kDefaultExactOctaves;
    // Segment length of the averaged density (Hann, 50 % overlap, linear mean); 0 chooses
    // one from the rate when the stream begins (see DensitySegmentLength).
    int32_t densitySegmentLength = 0;
    std::optional<FrequencyBand> band;
};

// The noise and drift figures of a stream so far. A figure the data does not allow is empty.
struct NoiseFigures
{
    SampleStreamFormat format;
    int64_t sampleCount = 0;
    int32_t stretches = 0;      // contiguous stretches (1 + the restarts)
    int64_t clippedSamples = 0; // converter codes at either end of the range

    // The spread of the codes; empty for a clipped input, where it says nothing of the noise.
    std::optional<double> codeMean;
    std::optional<double> codeNoiseRms;
    std::optional<double> codeNoisePp;
    std::optional<double> codeNoiseRmsV;
    std::optional<double> codeNoisePpV;
    // log2(2^24 / noise) with the noise as the RMS, the measured peak to peak (which grows with
    // the sample count) and 6.6 × RMS (the datasheets' convention, independent of the count).
    std::optional<double> effectiveResolutionBits;
    std::optional<double> noiseFreeResolutionBits;
    std::optional<double> noiseFreeResolution6SigmaBits;

    bool lowFrequencyRateAllows = false;
    std::optional<double> noisePp0p1To10HzV;
    int64_t lowFrequencyWindows = 0;

    // From the averaged density.
    int32_t densitySegmentLength = 0;
    int64_t densityAverages = 0;
    std::optional<FrequencyBand> band; // the settings' band
    std::optional<double> bandNoiseV;
    std::optional<double> whiteDensityVPerRtHz;
    std::optional<double> flickerCornerHz;

    std::vector<AllanPoint> allan;
    std::optional<double> driftVPerHour;
    std::optional<double> driftStandardErrorVPerHour; // for independent samples
    std::vector<TrendPoint> trend;
};

// The noise and drift analyses of one stream, fed block by block: the code histogram, the
// 0.1-10 Hz peak to peak, the averaged density (band noise, 1/f corner), the overlapping
// Allan deviation, the trend blocks and the drift line. Memory stays bounded whatever the length,
// except the trend's one point per block.
class NoiseAnalysis : public SampleConsumer
{
public:
    static constexpr double kNoiseFreeSigmas = 6.6;

    explicit NoiseAnalysis(NoiseSettings settings = {});

    const NoiseSettings& settings() const { return m_settings; }

    void begin(const SampleStreamFormat& format) override;
    void consume(const SampleBlock& block) override;
    void end() override;

    // The figures so far; may be asked for while a recording still runs.
    NoiseFigures figures() const;
    const CodeHistogram& histogram() const { return m_histogram; }

private:
    NoiseSettings m_settings;
    SampleStreamFormat m_format;
    int64_t m_samples = 0;
    int32_t m_stretches = 0;
    CodeHistogram m_histogram;
    LowFrequencyPeakToPeak m_lowFrequency;
    OverlappingAllanDeviation m_allan;
    TrendBlocks m_trend;
    LineFit m_drift;
    WelchAverager m_density;
    bool m_densityUsable = false;
};

} // namespace korvex
