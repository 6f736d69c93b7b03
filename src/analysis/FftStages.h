// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace korvex {

// Complex transform of the n/2 complex values in data (real part at the even index), which
// must already be in bit-reversed order; leaves the transform in natural order. Radix-4
// decimation in frequency: a first stage over blocks of 16 floats, middle stages of span
// l = 8, 32, 128 ... floats while 4·l < n, then a twiddle-free radix-4 stage when 4·l = n or
// radix-2 stage otherwise. Block b of every stage turns its outputs by w^b, w^2b and w^3b,
// where w^b is entry b of the bit-reversed twiddle table.
void ComplexStages(int32_t n, float* data, const float* twiddles);

} // namespace korvex
