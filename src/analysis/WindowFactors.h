// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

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

// Applies a window, keeping the factors of the last window and count applied: a measurement
// program analyses record after record of the same length, and the double-precision cosines
// and sines cost far more than the transform itself. The kept factors are exactly the ones a
// fresh evaluation gives, so keeping them changes no result.
class WindowFactorCache
{
public:
    // Reserves room for the factors of the largest data count; nothing is allocated later.
    WindowFactorCache();

    // output[i] = x·w[i]·scale (flat top: sinc·(hamming·x)·scale) with x = input[i] - offset,
    // for i < n. An offset of 0 and a scale of 1 change nothing: x - 0 and y·1 are x and y.
    // output may be input.
    void apply(WindowShape shape, int32_t n, const float* input, float offset, float scale,
               float* output);

private:
    void fill(WindowShape shape, int32_t n, int32_t begin, int32_t count);

    std::vector<float> m_weights; // Hanning/Hamming weight, or the flat top's Hamming factor
    std::vector<float> m_sincs;   // the flat top's sinc quotient
    WindowShape m_shape = WindowShape::Hanning;
    int32_t m_count = 0; // count whose factors are kept whole; 0 = none
};

} // namespace korvex
