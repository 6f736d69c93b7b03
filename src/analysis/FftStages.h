// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/WindowFactors.h"

#include <cstdint>

namespace korvex {

// Complex transform of the n/2 complex values in data (real part at the even index), which
// must already be in bit-reversed order; leaves the transform in natural order. Radix-4
// decimation in frequency: a first stage over blocks of 16 floats, middle stages of span
// l = 8, 32, 128 ... floats while 4·l < n, then a twiddle-free radix-4 stage when 4·l = n or
// radix-2 stage otherwise. Block b of every stage turns its outputs by w^b, w^2b and w^3b,
// where w^b is entry b of the bit-reversed twiddle table.
void ComplexStages(int32_t n, float* data, const float* twiddles);

// The same of the windowed values: each value of data is first windowed by reversedWindow,
// whose factors are in the same bit-reversed order as the values (see AnalysisTables), then
// transformed; the same operations as windowing the samples before their bit reversal.
void WindowedComplexStages(int32_t n, float* data, const float* twiddles,
                           const WindowApplication& reversedWindow);

// Turns the complex transform of the n/2 values (even samples real, odd samples imaginary)
// into the packed spectrum of the n real samples, all but the DC and n/2 terms in data[0] and
// data[1]. Needs the cosine table of n/4 values.
void UnfoldRealSpectrum(int32_t n, float* data, const float* cosines);

// output[k] = |Y[k]·factor·perSample| for k = 1 .. n/2 - 1 of the packed spectrum in data,
// each part multiplied by factor and then by perSample.
void ScaledAmplitudes(int32_t n, const float* data, float perSample, float factor, float* output);

// The same passes built for AVX2 (FftStagesAvx2.cpp); the functions above choose them when
// the processor has it. The results are bit for bit the same.
namespace avx2 {
void ComplexStages(int32_t n, float* data, const float* twiddles);
void WindowedComplexStages(int32_t n, float* data, const float* twiddles,
                           const WindowApplication& reversedWindow);
void UnfoldRealSpectrum(int32_t n, float* data, const float* cosines);
void ScaledAmplitudes(int32_t n, const float* data, float perSample, float factor, float* output);
} // namespace avx2

} // namespace korvex
