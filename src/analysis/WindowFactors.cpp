// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/WindowFactors.h"

#include "analysis/AnalysisTables.h"
#include "analysis/ExactTrig.h"
#include "analysis/RealTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// The factors of a whole run at once: the angles first, then their cosines and sines in one
// batch each, which give exactly the library's values (see ExactTrig.h).
void ComputeWindowFactors(WindowShape shape, int32_t n, int32_t begin, int32_t count,
                          float* weights, float* sincs)
{
    if (shape == WindowShape::FlatTop) {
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

void WindowApplication::apply(const float* input, int32_t begin, int32_t count, float* output) const
{
    const float* in = input + begin;
    if (sincs) {
        const float* w = weights + begin;
        const float* s = sincs + begin;
        for (int32_t i = 0; i < count; ++i)
            output[i] = flatTop(in[i], w[i], s[i]);
    } else if (weights) {
        const float* w = weights + begin;
        for (int32_t i = 0; i < count; ++i)
            output[i] = weighted(in[i], w[i]);
    } else {
        for (int32_t i = 0; i < count; ++i)
            output[i] = rectangular(in[i]);
    }
}

void ApplyWindow(WindowShape shape, int32_t n, const float* input, float offset, float scale,
                 float* output)
{
    if (IsTransformSize(n)) {
        WindowForTransform(shape, n, offset, scale).apply(input, 0, n, output);
        return;
    }
    // Counts no analysis uses: their factors are not worth keeping.
    constexpr int32_t kPiece = 4096;
    std::vector<float> weights(kPiece);
    std::vector<float> sincs(shape == WindowShape::FlatTop ? kPiece : 0);
    for (int32_t begin = 0; begin < n; begin += kPiece) {
        const int32_t count = std::min(kPiece, n - begin);
        ComputeWindowFactors(shape, n, begin, count, weights.data(), sincs.data());
        const WindowApplication piece{
            weights.data(), shape == WindowShape::FlatTop ? sincs.data() : nullptr, offset, scale};
        piece.apply(input + begin, 0, count, output + begin);
    }
}

WindowApplication WindowForTransform(WindowShape shape, int32_t n, float offset, float scale,
                                     FactorOrder order)
{
    const KeptWindowFactors& factors = SharedAnalysisTables().window(shape, n);
    const bool reversed = order == FactorOrder::BitReversed;
    const std::vector<float>& weights = reversed ? factors.reversedWeights : factors.weights;
    const std::vector<float>& sincs = reversed ? factors.reversedSincs : factors.sincs;
    return {weights.data(), sincs.empty() ? nullptr : sincs.data(), offset, scale};
}

} // namespace korvex
