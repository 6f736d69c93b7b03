// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise/NoiseAnalysis.h"

#include "metrics/SignalMetrics.h"
#include "noise/DensityFigures.h"

#include <cmath>

namespace korvex {
namespace {

// This turns the drift line's slope and its standard error from volts per second into volts per
// hour.
constexpr double kSecondsPerHour = 3600.0;

// log2(2^24 / noise): empty for no noise, where the figure has no finite value.
std::optional<double> ResolutionBits(double codeNoise)
{
    // The test is written as !(x > 0), so zero, a negative value or NaN all give an empty result.
    if (!(codeNoise > 0.0))
        return std::nullopt;
    // For example, an RMS of 4 codes gives kConverterBits − 2.
    const double bits = SignalMetricsAnalyser::kConverterBits - std::log2(codeNoise);
    return std::isfinite(bits) ? std::optional<double>(bits) : std::nullopt;
}

} // namespace

NoiseAnalysis::NoiseAnalysis(NoiseSettings settings)
    : m_settings(settings), m_allan(settings.allanExactOctaves)
{
}

// This resets every analysis for a new stream. The begin() results of the 0.1-10 Hz and trend
// analyses are not kept: a refused rate leaves them inert, and figures() reads rateAllows()
// instead.
void NoiseAnalysis::begin(const SampleStreamFormat& format)
{
    m_format = format;
    m_samples = 0;
    m_stretches = 0;
    m_histogram.clear();
    m_lowFrequency.begin(format.sampleRateHz);
    m_allan.clear();
    m_trend.begin(format.sampleRateHz, m_settings.trendBlockSeconds, format.voltsPerCode);
    m_drift.clear();

    WelchSettings density;
    // A segment length of zero in the settings lets the sample rate choose one.
    density.segmentLength = m_settings.densitySegmentLength > 0
                                ? m_settings.densitySegmentLength
                                : DensitySegmentLength(format.sampleRateHz, 0);
    density.overlapPercent = 50;
    density.window = SpectralWindow::Hann;
    std::string error;
    // The density is used only for a positive rate and settings that setSettings accepts. Its
    // error text is discarded.
    m_densityUsable = format.sampleRateHz > 0.0 && m_density.setSettings(density, error);
    m_density.begin(format);
}

void NoiseAnalysis::consume(const SampleBlock& block)
{
    // An empty block is skipped, so it neither opens a stretch nor breaks contiguity.
    if (block.count <= 0)
        return;
    // The first non-empty block opens stretch one. After that, each block not contiguous with the
    // one before opens another stretch. It also restarts the three analyses that depend on
    // adjacent samples, while the histogram, density and drift line are fed as usual.
    if (m_samples == 0) {
        m_stretches = 1;
    } else if (!block.contiguousWithPrevious) {
        ++m_stretches;
        m_lowFrequency.restart();
        m_allan.restart();
        m_trend.restart();
    }
    m_histogram.add(block.codes, block.count);
    m_lowFrequency.add(block.volts, block.count);
    m_allan.add(block.codes, block.count);
    m_trend.add(block.firstIndex, block.codes, block.volts, block.count);
    if (m_densityUsable)
        m_density.consume(block);
    // Each sample's time on the drift line is its stream index divided by the rate, so gaps
    // between stretches stay on the time axis.
    if (m_format.sampleRateHz > 0.0)
        m_drift.addRun(static_cast<double>(block.firstIndex) / m_format.sampleRateHz,
                       1.0 / m_format.sampleRateHz, block.volts, block.count);
    m_samples += block.count;
}

void NoiseAnalysis::end()
{
    // This closes the trend's last partial block; figures() asked for earlier does not include
    // that block.
    m_trend.finish();
}

NoiseFigures NoiseAnalysis::figures() const
{
    NoiseFigures f;
    f.format = m_format;
    f.sampleCount = m_samples;
    f.stretches = m_stretches;
    // Clipping is counted only for converter codes; otherwise it stays zero and the spread is
    // always reported.
    if (m_format.converterCodes)
        f.clippedSamples = m_histogram.clippedCount();
    const double voltsPerCode = m_format.voltsPerCode;

    const std::optional<CodeSpread> spread = m_histogram.spread();
    // A single clipped sample leaves every code statistic and resolution figure empty.
    if (spread && f.clippedSamples == 0) {
        f.codeMean = spread->mean;
        f.codeNoiseRms = spread->rms;
        f.codeNoisePp = static_cast<double>(spread->peakToPeak);
        f.codeNoiseRmsV = spread->rms * voltsPerCode;
        f.codeNoisePpV = static_cast<double>(spread->peakToPeak) * voltsPerCode;
        f.effectiveResolutionBits = ResolutionBits(spread->rms);
        f.noiseFreeResolutionBits = ResolutionBits(static_cast<double>(spread->peakToPeak));
        // For example, an RMS of 2 codes gives 13.2 codes, which is kConverterBits − log2(13.2),
        // or about kConverterBits − 3.72.
        f.noiseFreeResolution6SigmaBits = ResolutionBits(kNoiseFreeSigmas * spread->rms);
    }

    f.lowFrequencyRateAllows = m_lowFrequency.rateAllows();
    f.noisePp0p1To10HzV = m_lowFrequency.peakToPeakV();
    f.lowFrequencyWindows = m_lowFrequency.windowCount();

    if (m_densityUsable) {
        AveragedSpectrum spectrum;
        m_density.result(spectrum);
        f.densitySegmentLength = m_density.settings().segmentLength;
        f.densityAverages = spectrum.averages;
        f.band = m_settings.band;
        if (m_settings.band)
            f.bandNoiseV = BandNoiseV(spectrum, m_settings.band->fromHz, m_settings.band->toHz);
        const FlickerCorner corner = FindFlickerCorner(spectrum);
        f.whiteDensityVPerRtHz = corner.whiteDensityVPerRtHz;
        f.flickerCornerHz = corner.cornerHz;
    }

    // The Allan points need the rate to turn averaging counts into τ in seconds.
    if (m_format.sampleRateHz > 0.0)
        f.allan = m_allan.points(m_format.sampleRateHz, voltsPerCode);
    if (const std::optional<double> slope = m_drift.slope())
        f.driftVPerHour = *slope * kSecondsPerHour;
    if (const std::optional<double> error = m_drift.slopeStandardError())
        f.driftStandardErrorVPerHour = *error * kSecondsPerHour;
    f.trend = m_trend.points();
    return f;
}

} // namespace korvex
