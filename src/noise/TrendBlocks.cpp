// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise/TrendBlocks.h"

#include "metrics/LinePowerSpectrum.h"

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

// The metrics take a power of two of samples; a trend block offers them this many at most.
constexpr int32_t kLargestToneSamples = 1 << 18;

} // namespace

// Every field is reset before validation. A rejected length leaves m_blockSamples at zero, so
// add() ignores input and points() stays empty.
bool TrendBlocks::begin(double sampleRateHz, double blockSeconds, double voltsPerCode)
{
    m_voltsPerCode = voltsPerCode;
    m_points.clear();
    m_inBlock = 0;
    m_toneSamples = 0;
    m_blockSamples = 0;
    m_rate = sampleRateHz;
    const double samples = blockSeconds * sampleRateHz;
    // For example, 1 s at 1000 Hz gives a block of 1000 samples.
    if (!std::isfinite(samples) || samples < 2.0 || samples > 1e15)
        return false;
    m_blockSamples = std::llround(samples);
    int32_t tone = LinePowerSpectrum::kSmallestCount;
    // The tone length starts at kSmallestCount and doubles while the doubled count still fits both
    // the block and 2^18. Blocks shorter than kSmallestCount get no tone, and m_toneSamples stays
    // zero.
    if (m_blockSamples >= tone) {
        while (2 * int64_t{tone} <= std::min<int64_t>(m_blockSamples, kLargestToneSamples))
            tone *= 2;
        m_toneSamples = tone;
    }
    m_toneCodes.assign(static_cast<size_t>(m_toneSamples), 0);
    m_toneVolts.assign(static_cast<size_t>(m_toneSamples), 0.0f);
    return true;
}

void TrendBlocks::add(int64_t firstIndex, const int32_t* codes, const double* volts, int32_t count)
{
    if (m_blockSamples == 0)
        return;
    int32_t i = 0;
    while (i < count) {
        // The sums are taken about the block's first voltage, so a large DC level does not swamp
        // the small spread in m_squares.
        if (m_inBlock == 0) {
            m_blockFirstIndex = firstIndex + i;
            m_reference = volts[i];
            m_sum = 0.0;
            m_squares = 0.0;
            m_toneContiguous = true;
        }
        // n is what remains of the block or of the input, whichever is smaller, so one call can
        // close several blocks.
        const auto n =
            static_cast<int32_t>(std::min<int64_t>(count - i, m_blockSamples - m_inBlock));
        for (int32_t k = 0; k < n; ++k) {
            const double d = volts[i + k] - m_reference;
            m_sum += d;
            m_squares += d * d;
        }
        // Only the block's first m_toneSamples samples are copied. k is the position in the block,
        // and from maps it back into this input.
        for (int64_t k = m_inBlock; k < std::min<int64_t>(m_inBlock + n, m_toneSamples); ++k) {
            const auto from = static_cast<size_t>(i + k - m_inBlock);
            m_toneCodes[static_cast<size_t>(k)] = codes[from];
            m_toneVolts[static_cast<size_t>(k)] = static_cast<float>(volts[from]);
        }
        m_inBlock += n;
        i += n;
        if (m_inBlock == m_blockSamples)
            close();
    }
}

void TrendBlocks::restart()
{
    // The tone is marked broken only when the cut falls inside the tone samples; a cut after them
    // keeps the tone figures.
    if (m_inBlock > 0 && m_inBlock < m_toneSamples)
        m_toneContiguous = false;
}

void TrendBlocks::close()
{
    // When finish() finds no partial block, no point is added.
    if (m_inBlock == 0)
        return;
    TrendPoint p;
    p.startSeconds = static_cast<double>(m_blockFirstIndex) / m_rate;
    p.sampleCount = m_inBlock;
    const double n = static_cast<double>(m_inBlock);
    const double offset = m_sum / n;
    p.meanV = m_reference + offset;
    // The variance is mean(d²) − mean(d)², clamped against rounding below zero. For example, volts
    // of 1.0 and 1.2 give d = 0 and 0.2, an offset of 0.1 and a variance of 0.02 − 0.01 = 0.01, so
    // the RMS is 0.1 and the mean is 1.1.
    p.rmsV = std::sqrt(std::max(0.0, m_squares / n - offset * offset));
    // A final partial block shorter than the tone length gets no tone figures.
    if (m_toneSamples > 0 && m_inBlock >= m_toneSamples && m_toneContiguous) {
        TMeasureData data;
        data.ad_dnum = m_toneSamples;
        data.codes = m_toneCodes.data();
        data.volts = m_toneVolts.data();
        data.deltaF = static_cast<float>(m_rate / m_toneSamples);
        data.voltsPerCode = m_voltsPerCode;
        const SignalMetrics metrics = m_metrics.analyse(data);
        if (metrics.condition == MetricsCondition::Tone) {
            p.toneHz = metrics.fundamentalHz;
            p.toneVrms = metrics.fundamentalVrms;
            p.snrDb = metrics.snrDb;
            p.thdDb = metrics.thdDb;
        }
    }
    m_points.push_back(p);
    m_inBlock = 0;
}

} // namespace korvex
