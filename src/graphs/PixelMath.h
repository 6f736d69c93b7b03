#pragma once

#include "analysis/AnalysisSettings.h"

#include <QRgb>

#include <cmath>
#include <cstdint>

namespace korvex {

// Coordinates further out than this are drawn as if they stood here. A line to such a point
// leaves the bitmap at practically the same place, and the value still fits an int, so a
// runaway value (an empty record, a hand-edited settings file) can never overflow a
// conversion.
constexpr double kPixelLimit = 1.0e9;

// A real coordinate as a pixel position, truncated toward zero as every graph coordinate is;
// saturated at kPixelLimit, and 0 for a value that is not a number.
inline int32_t TruncToPixel(double value)
{
    if (std::isnan(value))
        return 0;
    if (value > kPixelLimit)
        return static_cast<int32_t>(kPixelLimit);
    if (value < -kPixelLimit)
        return -static_cast<int32_t>(kPixelLimit);
    return static_cast<int32_t>(value);
}

inline int32_t TruncToPixel(float value)
{
    return TruncToPixel(static_cast<double>(value));
}

// A settings colour 0x00BBGGRR as an opaque Qt colour value.
constexpr QRgb ToQRgb(TColor color)
{
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace korvex
