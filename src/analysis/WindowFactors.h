// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace korvex {

enum class WindowShape
{
    Hanning,
    Hamming,
    FlatTop,
};

// Weights of the three windows at sample i of n, single precision with the cosines and sines
// taken in double precision. The half-sample offset (i + 0.5) keeps them symmetric and keeps
// the flat top's b away from zero.
float HanningWeight(int32_t i, int32_t n);
float HammingWeight(int32_t i, int32_t n);

// The flat top is a two-lobe sinc shaped by a Hamming window. The sample is multiplied by the
// Hamming factor first and by the sinc quotient after that, so both are kept apart.
struct FlatTopFactors
{
    float hamming; // 0.54 + 0.46·cos(2π·b)
    float sinc;    // sin(4π·b) / (4π·b)
};
FlatTopFactors FlatTopFactorsAt(int32_t i, int32_t n);

// The factors of samples begin .. begin + count - 1 of a window of n samples, computed in
// batches that give exactly the values of the functions above (see ExactTrig.h): into
// weights (Hanning/Hamming weight, or the flat top's Hamming factor) and, for the flat top
// only, sincs.
void ComputeWindowFactors(WindowShape shape, int32_t n, int32_t begin, int32_t count,
                          float* weights, float* sincs);

// A window ready to be applied to samples: x = input - offset, then x·w·scale, or for the
// flat top sinc·(hamming·x)·scale; with no weights, x alone (the rectangular window). An
// offset of 0 and a scale of 1 change nothing: x - 0 and y·1 are x and y.
struct WindowApplication
{
    const float* weights = nullptr;
    const float* sincs = nullptr; // the flat top's
    float offset = 0.0f;
    float scale = 1.0f;

    // output[i] for sample begin + i, i < count: input[begin + i] with the factors of that
    // sample. output may be input + begin.
    void apply(const float* input, int32_t begin, int32_t count, float* output) const;

    // The formulas for one value or a vector of values (T = float or a GCC vector type).
    template <typename T> T weighted(T x, T weight) const { return (x - offset) * weight * scale; }
    template <typename T> T flatTop(T x, T hamming, T sinc) const
    {
        return sinc * (hamming * (x - offset)) * scale;
    }
    template <typename T> T rectangular(T x) const { return x - offset; }
};

// Applies a window of n samples to input: output[i] = the WindowApplication formula for
// sample i. The factors of transform lengths come from the shared table store; any other
// count is windowed piece by piece with factors computed for it.
void ApplyWindow(WindowShape shape, int32_t n, const float* input, float offset, float scale,
                 float* output);

// The window of shape for a transform length n (IsTransformSize), with its factors from the
// shared table store: in sample order, or in the transform's bit-reversed order for
// TransformWindowedCopy.
enum class FactorOrder
{
    Samples,
    BitReversed,
};
WindowApplication WindowForTransform(WindowShape shape, int32_t n, float offset, float scale,
                                     FactorOrder order = FactorOrder::Samples);

} // namespace korvex
