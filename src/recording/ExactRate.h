// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MeasureData.h"

#include <cstdint>

namespace korvex {

// Codes from mid-scale to either end of the range: a 24-bit signed sample holds the offset.
constexpr double kCodesPerHalfRange = 8388608.0;

// The unit's rate in samples per second for a rate index and filter, taken from the period
// the rate table gives, in double precision; 0 for an index outside the table.
double ExactSampleRate(int32_t spsSel, bool sinc3);

} // namespace korvex
