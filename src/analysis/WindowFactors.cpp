// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/WindowFactors.h"

#include "analysis/ExactTrig.h"
#include "analysis/RealTransform.h"

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

// 2π and 4π as the single-precision constants the windows use.
constexpr float kTwoPi = 6.2831855f;
constexpr float kFourPi = 12.566371f;

float LibraryCosine(float angle)
{
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}

// 2π·(i + 0.5)/n: the phase of sample i with the half-sample offset.
float OffsetAngle(int32_t i, int32_t n)
{
    return kTwoPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
}

float HanningOf(float offsetCosine)
{
    return 0.5f * (1.0f - offsetCosine);
}

float HammingOf(float offsetCosine)
{
    return 0.54f - 0.46f * offsetCosine;
}

// The flat top's b = (i + 0.5 - n/2)/n, its sinc angle 4π·b and its cosine angle 2π·b.
float FlatTopPosition(int32_t i, int32_t n)
{
    const float count = static_cast<float>(n);
    return (static_cast<float>(i) + 0.5f - count / 2.0f) / count;
}

FlatTopFactors FlatTopOf(float b, float sine, float cosine)
{
    const float sincAngle = kFourPi * b;
    // b is never 0 for an even count; the middle sample of an odd count takes the limit 1
    // instead of 0/0.
    const float sinc = sincAngle == 0.0f ? 1.0f : sine / sincAngle;
    return {0.54f + 0.46f * cosine, sinc};
}

} // namespace

float HanningWeight(int32_t i, int32_t n)
{
    return HanningOf(LibraryCosine(OffsetAngle(i, n)));
}

float HammingWeight(int32_t i, int32_t n)
{
    return HammingOf(LibraryCosine(OffsetAngle(i, n)));
}

FlatTopFactors FlatTopFactorsAt(int32_t i, int32_t n)
{
    const float b = FlatTopPosition(i, n);
    const float sine = static_cast<float>(std::sin(static_cast<double>(kFourPi * b)));
    return FlatTopOf(b, sine, LibraryCosine(kTwoPi * b));
}

WindowFactorCache::WindowFactorCache() : m_weights(kLargestTransform), m_sincs(kLargestTransform) {}

void WindowFactorCache::apply(WindowShape shape, int32_t n, const float* input, float offset,
                              float scale, float* output)
{
    if (n <= 0)
        return;
    const int32_t capacity = static_cast<int32_t>(m_weights.size());
    const bool kept = shape == m_shape && n == m_count;
    // A count beyond the reserved room is windowed piece by piece and nothing is kept.
    for (int32_t begin = 0; begin < n; begin += capacity) {
        const int32_t count = std::min(capacity, n - begin);
        if (!kept)
            fill(shape, n, begin, count);
        const float* weights = m_weights.data();
        const float* in = input + begin;
        float* out = output + begin;
        if (shape == WindowShape::FlatTop) {
            const float* sincs = m_sincs.data();
            for (int32_t i = 0; i < count; ++i)
                out[i] = sincs[i] * (weights[i] * (in[i] - offset)) * scale;
        } else {
            for (int32_t i = 0; i < count; ++i)
                out[i] = (in[i] - offset) * weights[i] * scale;
        }
    }
    m_shape = shape;
    m_count = n <= capacity ? n : 0;
}

// The factors of a whole run at once: the angles first, then their cosines and sines in one
// batch each, which give exactly the library's values (see ExactTrig.h).
void WindowFactorCache::fill(WindowShape shape, int32_t n, int32_t begin, int32_t count)
{
    float* weights = m_weights.data();
    if (shape == WindowShape::FlatTop) {
        float* sincs = m_sincs.data();
        for (int32_t i = 0; i < count; ++i) {
            const float b = FlatTopPosition(begin + i, n);
            weights[i] = kTwoPi * b;
            sincs[i] = kFourPi * b;
        }
        CosinesOf(weights, count, weights);
        SinesOf(sincs, count, sincs);
        for (int32_t i = 0; i < count; ++i) {
            const FlatTopFactors factors =
                FlatTopOf(FlatTopPosition(begin + i, n), sincs[i], weights[i]);
            weights[i] = factors.hamming;
            sincs[i] = factors.sinc;
        }
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        weights[i] = OffsetAngle(begin + i, n);
    CosinesOf(weights, count, weights);
    if (shape == WindowShape::Hanning) {
        for (int32_t i = 0; i < count; ++i)
            weights[i] = HanningOf(weights[i]);
    } else {
        for (int32_t i = 0; i < count; ++i)
            weights[i] = HammingOf(weights[i]);
    }
}

} // namespace korvex
