// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ValueExtremes.h"

#include <algorithm>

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

IntExtremes ExtremesOf(const int32_t* values, int32_t count)
{
    IntExtremes extremes;
    int32_t i = 0;
#if defined(__SSE2__)
    if (count >= 4) {
        __m128i low = _mm_set1_epi32(extremes.low);
        __m128i high = _mm_set1_epi32(extremes.high);
        for (; i + 4 <= count; i += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i));
            const __m128i below = _mm_cmplt_epi32(v, low);
            low = _mm_or_si128(_mm_and_si128(below, v), _mm_andnot_si128(below, low));
            const __m128i above = _mm_cmpgt_epi32(v, high);
            high = _mm_or_si128(_mm_and_si128(above, v), _mm_andnot_si128(above, high));
        }
        alignas(16) int32_t lows[4];
        alignas(16) int32_t highs[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lows), low);
        _mm_store_si128(reinterpret_cast<__m128i*>(highs), high);
        extremes.low = std::min({lows[0], lows[1], lows[2], lows[3]});
        extremes.high = std::max({highs[0], highs[1], highs[2], highs[3]});
    }
#endif
    for (; i < count; ++i) {
        extremes.low = std::min(extremes.low, values[i]);
        extremes.high = std::max(extremes.high, values[i]);
    }
    return extremes;
}

} // namespace korvex
