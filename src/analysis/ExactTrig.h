// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace korvex {

// Cosines and sines of arrays of single-precision angles, taken in double precision and
// rounded to single: out[i] is exactly static_cast<float>(std::cos(static_cast<double>(a[i])))
// (std::sin for the sines), for every angle with |a| <= 64.
//
// The window weights and the FFT tables of a new data count need hundreds of thousands of
// them, which one library call each makes slower than the analysis itself. Here each value is
// evaluated by a polynomial whose error is far below a single-precision rounding step, and the
// library is asked only for the rare value that lies too close to a rounding boundary for the
// polynomial to decide it.
void CosinesOf(const float* angles, int32_t count, float* out);
void SinesOf(const float* angles, int32_t count, float* out);

} // namespace korvex
