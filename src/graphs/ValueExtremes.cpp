// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ValueExtremes.h"

#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvex {

FloatExtremes ExtremesOf(const float* values, int32_t count)
{
    FloatExtremes extremes;
    int32_t i = 0;
#if defined(__SSE2__)
    if (count >= 4) {
        __m128 low = _mm_set1_ps(extremes.low);
        __m128 high = _mm_set1_ps(extremes.high);
        __m128 notANumber = _mm_setzero_ps();
        for (; i + 4 <= count; i += 4) {
            const __m128 v = _mm_loadu_ps(values + i);
            // With a NaN operand minps and maxps return the second one: the extreme so far.
            low = _mm_min_ps(v, low);
            high = _mm_max_ps(v, high);
            notANumber = _mm_or_ps(notANumber, _mm_cmpunord_ps(v, v));
        }
        alignas(16) float lows[4];
        alignas(16) float highs[4];
        _mm_store_ps(lows, low);
        _mm_store_ps(highs, high);
        extremes.low = std::min({lows[0], lows[1], lows[2], lows[3]});
        extremes.high = std::max({highs[0], highs[1], highs[2], highs[3]});
        extremes.anyNotANumber = _mm_movemask_ps(notANumber) != 0;
    }
#endif
    for (; i < count; ++i) {
        const float v = values[i];
        if (v < extremes.low)
            extremes.low = v;
        if (v > extremes.high)
            extremes.high = v;
        if (v != v)
            extremes.anyNotANumber = true;
    }
    return extremes;
}

// Written for the vectoriser, which turns the two reductions into vector minima and maxima
// (eight at a time where the processor has AVX2).
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target_clones("avx2", "default")))
#endif
IntExtremes
ExtremesOf(const int32_t* values, int32_t count)
{
    int32_t low = std::numeric_limits<int32_t>::max();
    int32_t high = std::numeric_limits<int32_t>::min();
    for (int32_t i = 0; i < count; ++i) {
        low = std::min(low, values[i]);
        high = std::max(high, values[i]);
    }
    return {low, high};
}

} // namespace korvex
