// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace korvex {

// A platform colour value 0x00BBGGRR, stored in files as a signed decimal.
using TColor = int32_t;

// The colour as an opaque 0xAARRGGBB value, the layout of Qt's QRgb.
constexpr uint32_t ColorToRgb(TColor color)
{
    const auto value = static_cast<uint32_t>(color);
    return 0xFF000000u | ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
}

// The platform colour of an 0xAARRGGBB value; the alpha byte is dropped.
constexpr TColor ColorFromRgb(uint32_t rgb)
{
    return static_cast<TColor>(((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu));
}

} // namespace korvex
