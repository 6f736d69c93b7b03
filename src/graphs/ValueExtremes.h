// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>

namespace korvex {

// The lowest and highest number among some floats, and whether any of them is not a number.
// With no number among them, low is +infinity and high -infinity.
struct FloatExtremes
{
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    bool anyNotANumber = false;

    bool anyNumber() const { return low <= high; }
};

struct IntExtremes
{
    int32_t low = std::numeric_limits<int32_t>::max();
    int32_t high = std::numeric_limits<int32_t>::min();
};

// The extremes of values[0 .. count), four at a time where the processor allows. The sign of
// a zero extreme is unspecified (+0 and -0 compare equal).
FloatExtremes ExtremesOf(const float* values, int32_t count);
IntExtremes ExtremesOf(const int32_t* values, int32_t count);

} // namespace korvex
