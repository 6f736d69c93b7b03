// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace korvex {

// Samples per block that the stored sources hand to their consumers: small enough to stay in
// the cache, large enough that the per-block work of a consumer does not count.
constexpr int32_t kStreamBlockSamples = 8192;

// Volts of converter codes: offset from mid-scale × volts per code, in double precision.
void CodesToVolts(const int32_t* codes, int32_t count, double voltsPerCode, double* volts);

} // namespace korvex
