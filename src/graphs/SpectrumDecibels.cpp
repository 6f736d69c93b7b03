// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SpectrumDecibels.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvex {

DecibelConversion::DecibelConversion(const AnalysisSettings& settings, float zeroDbAmplitude)
    : m_absolute(settings.fAbsoGraph != 0),
      m_floor(static_cast<float>(ScaleDecibels(settings.index_dB_min))),
      m_threshold(static_cast<float>(std::pow(10.0, static_cast<double>(m_floor) / 20.0))),
      m_zeroDbAmplitude(zeroDbAmplitude)
{
}

DecibelConversion::Range DecibelConversion::range(const float* amplitudes, int32_t count) const
{
    if (!m_absolute && !(m_zeroDbAmplitude > 0.0f))
        return {m_floor, m_floor};
    // The level is the amplitude, or its ratio to the 0-dB amplitude; one above the threshold
    // (which is never negative) is positive and gets its own decibels, any other the floor.
    const float divisor = m_absolute ? 1.0f : m_zeroDbAmplitude;
    float highest = 0.0f;
    float lowest = std::numeric_limits<float>::infinity();
    bool anyFloor = false;
    int32_t i = 0;
#if defined(__SSE2__)
    if (count >= 4) {
        const __m128 threshold = _mm_set1_ps(m_threshold);
        const __m128 by = _mm_set1_ps(divisor);
        const __m128 infinity = _mm_set1_ps(lowest);
        __m128 high = _mm_setzero_ps();
        __m128 low = infinity;
        int floorLanes = 0;
        for (; i + 4 <= count; i += 4) {
            const __m128 level = _mm_div_ps(_mm_loadu_ps(amplitudes + i), by);
            const __m128 above = _mm_cmpgt_ps(level, threshold);
            const __m128 kept = _mm_and_ps(above, level);
            high = _mm_max_ps(high, kept);
            low = _mm_min_ps(low, _mm_or_ps(kept, _mm_andnot_ps(above, infinity)));
            floorLanes |= _mm_movemask_ps(above) ^ 0xF;
        }
        alignas(16) float highs[4];
        alignas(16) float lows[4];
        _mm_store_ps(highs, high);
        _mm_store_ps(lows, low);
        highest = std::max({highs[0], highs[1], highs[2], highs[3]});
        lowest = std::min({lows[0], lows[1], lows[2], lows[3]});
        anyFloor = floorLanes != 0;
    }
#endif
    for (; i < count; ++i) {
        const float level = amplitudes[i] / divisor;
        if (level > m_threshold) {
            highest = std::max(highest, level);
            lowest = std::min(lowest, level);
        } else {
            anyFloor = true;
        }
    }
    if (!(highest > 0.0f))
        return {m_floor, m_floor};
    Range range{decibelsOf(lowest), decibelsOf(highest)};
    if (anyFloor) {
        range.low = std::min(range.low, m_floor);
        range.high = std::max(range.high, m_floor);
    }
    return range;
}

} // namespace korvex
