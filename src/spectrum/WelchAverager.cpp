#include "spectrum/WelchAverager.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace korvex {
namespace {

constexpr int32_t kMidScaleCode = 0x800000;
constexpr double kFullScaleCodes = 8388608.0; // 2^23 codes from mid-scale to either end

} // namespace

WelchAverager::WelchAverager()
{
    prepare();
}

bool WelchAverager::setSettings(const WelchSettings& settings, std::string& error)
{
    error = CheckWelchSettings(settings);
    if (!error.empty())
        return false;
    m_settings = settings;
    prepare();
    return true;
}

void WelchAverager::begin(const SampleStreamFormat& format)
{
    m_format = format;
    m_samplesReceived = 0;
    m_nonFinite = 0;
    prepare();
}

// Plans the transform and makes the window for the segment length (kept when they already
// are for it), and starts the averaging afresh.
void WelchAverager::prepare()
{
    const int32_t n = m_settings.segmentLength;
    const bool lengthChanged = m_plan.size() != n;
    m_plan.prepare(n);
    if (lengthChanged || m_windowMade != m_settings.window || m_window.empty()) {
        MakeSpectralWindow(m_settings.window, n, m_window);
        m_factors = MeasureWindowFactors(m_window);
        m_windowMade = m_settings.window;
    }
    m_segment.assign(static_cast<size_t>(n), 0.0);
    m_power.assign(static_cast<size_t>(n / 2 + 1), 0.0);
    m_filled = 0;
    const double segmentsPerSecond =
        m_format.sampleRateHz > 0.0 ? m_format.sampleRateHz / SegmentStep(m_settings) : 0.0;
    m_average.start(m_settings.averaging, n / 2 + 1, segmentsPerSecond);
}

void WelchAverager::reset()
{
    m_average.reset();
}

void WelchAverager::consume(const SampleBlock& block)
{
    if (!block.contiguousWithPrevious)
        m_filled = 0;
    m_samplesReceived += block.count;
    if (block.volts) {
        for (int32_t i = 0; i < block.count; ++i)
            takeSample(block.volts[i]);
    } else if (block.codes) {
        for (int32_t i = 0; i < block.count; ++i)
            takeSample(static_cast<double>(block.codes[i] - kMidScaleCode) * m_format.voltsPerCode);
    }
}

void WelchAverager::takeSample(double volts)
{
    if (!std::isfinite(volts)) {
        // A segment with a sample that is not a number has no spectrum: start the next one
        // after it.
        ++m_nonFinite;
        m_filled = 0;
        return;
    }
    m_segment[static_cast<size_t>(m_filled++)] = volts;
    if (m_filled < m_settings.segmentLength)
        return;
    transformSegment();
    // The overlap moves to the front and the next segment fills up behind it.
    const int32_t overlap = OverlapSamples(m_settings.segmentLength, m_settings.overlapPercent);
    std::copy(m_segment.end() - overlap, m_segment.end(), m_segment.begin());
    m_filled = overlap;
}

void WelchAverager::transformSegment()
{
    const size_t n = static_cast<size_t>(m_settings.segmentLength);
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i)
        sum += m_segment[i];
    const double mean = sum / static_cast<double>(n);
    double* input = m_plan.input();
    for (size_t i = 0; i < n; ++i)
        input[i] = (m_segment[i] - mean) * m_window[i];
    m_plan.execute();
    const std::complex<double>* lines = m_plan.lines();
    for (size_t k = 0; k < m_power.size(); ++k)
        m_power[k] = std::norm(lines[k]);
    m_average.add(m_power.data());
}

void WelchAverager::result(AveragedSpectrum& spectrum) const
{
    spectrum.sampleRateHz = m_format.sampleRateHz;
    spectrum.segmentLength = m_settings.segmentLength;
    spectrum.lineWidthHz = m_format.sampleRateHz / m_settings.segmentLength;
    spectrum.window = m_factors;
    spectrum.enbwHz = m_factors.enbwLines * spectrum.lineWidthHz;
    spectrum.fullScaleVolts = kFullScaleCodes * m_format.voltsPerCode;
    spectrum.averages = m_average.count();
    m_average.result(spectrum.power);
}

} // namespace korvex
