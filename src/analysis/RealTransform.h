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

// The same transform of the n samples in input with the window applied, left in data; input
// stays as it is. Saves the in-place bit reversal's swaps and a pass of its own for the
// window: each sample is windowed on its way straight into its reversed place, so every
// value is bit for bit the window's, transformed as the in-place transform would.
void ForwardRealTransformFrom(int32_t n, const float* input, const WindowApplication& window,
                              float* data, int32_t* indexWork, float* tableArea);

} // namespace korvex
