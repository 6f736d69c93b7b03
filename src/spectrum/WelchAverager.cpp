// SPDX-License-Identifier: GPL-3.0-or-later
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
    const int32_t n = m_settings.segmentLength;
    int32_t taken = 0;
    while (taken < block.count) {
        // Samples are copied in runs as long as the segment has room for; they are checked
        // when the segment is complete, where the sum for its mean tells whether any is not a
        // number.
        const int32_t run = std::min(n - m_filled, block.count - taken);
        double* to = m_segment.data() + m_filled;
        if (block.volts) {
            std::copy(block.volts + taken, block.volts + taken + run, to);
        } else if (block.codes) {
            for (int32_t i = 0; i < run; ++i)
                to[i] = static_cast<double>(block.codes[taken + i] - kMidScaleCode) *
                        m_format.voltsPerCode;
        } else {
            return;
        }
        taken += run;
        m_filled += run;
        if (m_filled == n)
            completeSegment();
    }
}

void WelchAverager::completeSegment()
{
    const int32_t n = m_settings.segmentLength;
    // Four running sums: one sum would wait for each addition before the next, which costs
    // more than the transform's share of the pass. Segments are multiples of four samples.
    double sums[4] = {0.0, 0.0, 0.0, 0.0};
    for (int32_t i = 0; i < n; i += 4) {
        for (int32_t j = 0; j < 4; ++j)
            sums[j] += m_segment[static_cast<size_t>(i + j)];
    }
    const double sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    int32_t keepFrom = n - OverlapSamples(n, m_settings.overlapPercent);
    if (std::isfinite(sum)) {
        transformSegment(sum / n);
    } else {
        // A segment with a sample that is not a number has no spectrum: the next segment
        // starts after the last such sample. (Samples of the overlap were checked before.)
        keepFrom = n;
        for (int32_t i = 0; i < n; ++i) {
            if (!std::isfinite(m_segment[static_cast<size_t>(i)])) {
                ++m_nonFinite;
                keepFrom = i + 1;
            }
        }
    }
    std::copy(m_segment.begin() + keepFrom, m_segment.end(), m_segment.begin());
    m_filled = n - keepFrom;
}

void WelchAverager::transformSegment(double mean)
{
    const size_t n = static_cast<size_t>(m_settings.segmentLength);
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
