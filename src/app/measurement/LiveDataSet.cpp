// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/LiveDataSet.h"

#include <algorithm>

namespace korvex {

// A count below 1 becomes 1, so the ring is never empty and the modulo in consume and fill never
// divides by zero.
LiveDataSet::LiveDataSet(int32_t count)
    : m_count(std::max(count, 1)), m_codes(static_cast<size_t>(m_count)),
      m_volts(static_cast<size_t>(m_count))
{
}

void LiveDataSet::begin(const SampleStreamFormat& format)
{
    m_format = format;
    m_next = 0;
    m_held = 0;
}

void LiveDataSet::consume(const SampleBlock& block)
{
    // After a gap, the held count starts again. Old values stay in the ring, but fill needs a full
    // ring's worth of new samples, so they are overwritten first.
    if (!block.contiguousWithPrevious)
        m_held = 0;
    for (int32_t i = 0; i < block.count; ++i) {
        m_codes[static_cast<size_t>(m_next)] = block.codes[i];
        m_volts[static_cast<size_t>(m_next)] = block.volts[i];
        // With a count of 4, slots fill 0, 1, 2, 3, 0 and so on. A block longer than the ring
        // keeps only its last samples.
        m_next = (m_next + 1) % m_count;
    }
    m_held += block.count;
}

bool LiveDataSet::fill(TMeasureData& set) const
{
    // The negated test also refuses a NaN rate, which would give no frequency step.
    if (m_held < m_count || !(m_format.sampleRateHz > 0.0))
        return false;
    float maximum = -10.0f;
    float minimum = 10.0f;
    double sum = 0.0;
    for (int32_t i = 0; i < m_count; ++i) {
        // Once full, m_next is the oldest slot. With a count of 4 and m_next at 2, slots are read
        // in the order 2, 3, 0, 1.
        const auto from = static_cast<size_t>((m_next + i) % m_count);
        const auto volts = static_cast<float>(m_volts[from]);
        set.codes[i] = m_codes[from];
        set.volts[i] = volts;
        maximum = std::max(maximum, volts);
        minimum = std::min(minimum, volts);
        sum += static_cast<double>(volts);
    }
    set.ad_dnum = m_count;
    set.spsSel = m_format.spsSel;
    set.sinc3 = m_format.sinc3;
    set.voltMax = maximum;
    set.voltMin = minimum;
    set.voltMean = static_cast<float>(sum / m_count);
    set.deltaF = static_cast<float>(m_format.sampleRateHz / m_count);
    set.voltsPerCode = m_format.voltsPerCode;
    return true;
}

} // namespace korvex
