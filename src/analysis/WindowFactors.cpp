// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/WindowFactors.h"

#include "analysis/RealTransform.h"

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

// 2π and 4π as the single-precision constants the windows use.
constexpr float kTwoPi = 6.2831855f;
constexpr float kFourPi = 12.566371f;

// Cosine of 2π·(i + 0.5)/n: the phase of sample i with the half-sample offset.
float OffsetCosine(int32_t i, int32_t n)
{
    const float angle = kTwoPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}

} // namespace

float HanningWeight(int32_t i, int32_t n)
{
    return 0.5f * (1.0f - OffsetCosine(i, n));
}

float HammingWeight(int32_t i, int32_t n)
{
    return 0.54f - 0.46f * OffsetCosine(i, n);
}

FlatTopFactors FlatTopFactorsAt(int32_t i, int32_t n)
{
    const float count = static_cast<float>(n);
    const float b = (static_cast<float>(i) + 0.5f - count / 2.0f) / count;
    const float sincAngle = kFourPi * b;
    const float sine = static_cast<float>(std::sin(static_cast<double>(sincAngle)));
    const float cosine = static_cast<float>(std::cos(static_cast<double>(kTwoPi * b)));
    // b is never 0 for an even count; the middle sample of an odd count takes the limit 1
    // instead of 0/0.
    const float sinc = sincAngle == 0.0f ? 1.0f : sine / sincAngle;
    return {0.54f + 0.46f * cosine, sinc};
}

WindowFactorCache::WindowFactorCache() : m_weights(kLargestTransform), m_sincs(kLargestTransform) {}

void WindowFactorCache::apply(WindowShape shape, int32_t n, const float* input, float scale,
                              float* output)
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
                out[i] = sincs[i] * (weights[i] * in[i]) * scale;
        } else {
            for (int32_t i = 0; i < count; ++i)
                out[i] = in[i] * weights[i] * scale;
        }
    }
    m_shape = shape;
    m_count = n <= capacity ? n : 0;
}

void WindowFactorCache::fill(WindowShape shape, int32_t n, int32_t begin, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        switch (shape) {
        case WindowShape::Hanning:
            m_weights[i] = HanningWeight(begin + i, n);
            break;
        case WindowShape::Hamming:
            m_weights[i] = HammingWeight(begin + i, n);
            break;
        case WindowShape::FlatTop: {
            const FlatTopFactors factors = FlatTopFactorsAt(begin + i, n);
            m_weights[i] = factors.hamming;
            m_sincs[i] = factors.sinc;
            break;
        }
        }
    }
}

} // namespace korvex
