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

namespace {

// The levels of some amplitudes above a threshold that is never negative: their highest
// (0 when none is above) and lowest, and whether any is not above it.
struct Levels
{
    float highest = 0.0f;
    float lowest = std::numeric_limits<float>::infinity();
    bool anyNotAbove = false;
};

// The level is the amplitude, or with kRelative its ratio to the divisor.
template <bool kRelative>
Levels LevelsAbove(const float* amplitudes, int32_t count, float divisor, float threshold)
{
    Levels levels;
    int32_t i = 0;
#if defined(__SSE2__)
    if (count >= 4) {
        const __m128 above = _mm_set1_ps(threshold);
        const __m128 by = _mm_set1_ps(divisor);
        const __m128 infinity = _mm_set1_ps(levels.lowest);
        __m128 high = _mm_setzero_ps();
        __m128 low = infinity;
        int notAboveLanes = 0;
        for (; i + 4 <= count; i += 4) {
            __m128 level = _mm_loadu_ps(amplitudes + i);
            if (kRelative)
                level = _mm_div_ps(level, by);
            const __m128 isAbove = _mm_cmpgt_ps(level, above);
            const __m128 kept = _mm_and_ps(isAbove, level);
            high = _mm_max_ps(high, kept);
            low = _mm_min_ps(low, _mm_or_ps(kept, _mm_andnot_ps(isAbove, infinity)));
            notAboveLanes |= _mm_movemask_ps(isAbove) ^ 0xF;
        }
        alignas(16) float highs[4];
        alignas(16) float lows[4];
        _mm_store_ps(highs, high);
        _mm_store_ps(lows, low);
        levels.highest = std::max({highs[0], highs[1], highs[2], highs[3]});
        levels.lowest = std::min({lows[0], lows[1], lows[2], lows[3]});
        levels.anyNotAbove = notAboveLanes != 0;
    }
#endif
    for (; i < count; ++i) {
        const float level = kRelative ? amplitudes[i] / divisor : amplitudes[i];
        if (level > threshold) {
            levels.highest = std::max(levels.highest, level);
            levels.lowest = std::min(levels.lowest, level);
        } else {
            levels.anyNotAbove = true;
        }
    }
    return levels;
}

} // namespace

DecibelConversion::Range DecibelConversion::range(const float* amplitudes, int32_t count) const
{
    if (!m_absolute && !(m_zeroDbAmplitude > 0.0f))
        return {m_floor, m_floor};
    // A level above the threshold (which is never negative) is positive and gets decibels of
    // its own, any other the floor.
    const Levels levels =
        m_absolute ? LevelsAbove<false>(amplitudes, count, 1.0f, m_threshold)
                   : LevelsAbove<true>(amplitudes, count, m_zeroDbAmplitude, m_threshold);
    if (!(levels.highest > 0.0f))
        return {m_floor, m_floor};
    Range range{decibelsOf(levels.lowest), decibelsOf(levels.highest)};
    if (levels.anyNotAbove) {
        range.low = std::min(range.low, m_floor);
        range.high = std::max(range.high, m_floor);
    }
    return range;
}

} // namespace korvex
