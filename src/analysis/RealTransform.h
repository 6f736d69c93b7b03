// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/WindowFactors.h"

#include <cstdint>

namespace korvex {

constexpr int32_t kSmallestTransform = 4;
constexpr int32_t kLargestTransform = 262144; // the largest data count of a measurement

// True for the sizes the real FFT handles: powers of two from 4 to 262144. The fixed index
// work area (1000 entries) and table area (270000 floats) hold the tables of all of them.
bool IsTransformSize(int32_t n);

// Forward real FFT of n samples in place, single precision. Leaves the packed spectrum
//   data[2k]   = sum x[j]·cos(2π·j·k/n)   for 0 <= k < n/2,
//   data[2k+1] = sum x[j]·sin(2π·j·k/n)   for 0 <  k < n/2,
//   data[1]    = sum x[j]·cos(π·j)        (the n/2 term).
// The n/2 complex values are bit-reversed, transformed by radix-4 butterflies with a final
// radix-4 or radix-2 stage, and unfolded into the real spectrum.
//
// The tables are kept in the caller's index work area and table area between calls: when the
// size entries there already name this n, the tables are used as they stand, otherwise they
// are copied there from the shared store (AnalysisTables), which builds them once per size.
// Both are a pure function of n, so a kept table is bit for bit the one a rebuild would make;
// whoever writes into the table area must set indexWork[0] to 0.
// n must satisfy IsTransformSize.
void ForwardRealTransform(int32_t n, float* data, int32_t* indexWork, float* tableArea);

// Puts the tables of size n into the caller's areas, as the transforms do when the areas
// hold another size's (see above); n must satisfy IsTransformSize.
void PrepareTransform(int32_t n, int32_t* indexWork, float* tableArea);

// The same transform of the n samples in input with a window, in two steps, leaving input
// as it is and the result in data. First the samples are copied straight into their
// bit-reversed places (which saves the in-place reversal's swaps); CopyForTransformAndSum
// also answers their sum in double precision in sample order, which the mean to remove
// needs, taken while the copy waits on the memory. Then the window, whose factors are in the
// same bit-reversed order (AnalysisTables), is applied to each value as the first butterfly
// stage takes it, and the transform finishes: every value gets exactly its sample's window
// operations and then the in-place transform's.
void CopyForTransform(int32_t n, const float* input, float* data, int32_t* indexWork,
                      float* tableArea);
double CopyForTransformAndSum(int32_t n, const float* input, float* data, int32_t* indexWork,
                              float* tableArea);
void TransformWindowedCopy(int32_t n, const WindowApplication& reversedWindow, float* data,
                           const float* tableArea);

} // namespace korvex
