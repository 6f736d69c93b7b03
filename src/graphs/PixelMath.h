// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace korvex {

// Coordinates further out than this are drawn as if they stood here. A line to such a point
// leaves the bitmap at practically the same place, and the value still fits an int, so a
// runaway value (an empty record, a hand-edited settings file) can never overflow a
// conversion.
constexpr double kPixelLimit = 1.0e9;

// A real coordinate as a pixel position, truncated toward zero as every graph coordinate is;
// saturated at kPixelLimit, and a value that is not a number goes to -kPixelLimit (the
// comparisons are written so that it fails the first one).
inline int32_t TruncToPixel(double value)
{
    const double low = -kPixelLimit < value ? value : -kPixelLimit;
    return static_cast<int32_t>(low < kPixelLimit ? low : kPixelLimit);
}

inline int32_t TruncToPixel(float value)
{
    constexpr float kLimit = static_cast<float>(kPixelLimit);
    const float low = -kLimit < value ? value : -kLimit;
    return static_cast<int32_t>(low < kLimit ? low : kLimit);
}

} // namespace korvex
