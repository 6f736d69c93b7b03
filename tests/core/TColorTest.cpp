// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TColor.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(TColor, SwapsRedAndBlueIntoAnOpaqueRgbValue)
{
    EXPECT_EQ(ColorToRgb(0x0000FF), 0xFFFF0000u); // the settings' red
    EXPECT_EQ(ColorToRgb(0xFF0000), 0xFF0000FFu); // blue
    EXPECT_EQ(ColorToRgb(0x123456), 0xFF563412u);
    EXPECT_EQ(ColorFromRgb(0xFF563412u), 0x123456);
    // The alpha byte of a Qt colour is dropped; a settings colour has none.
    EXPECT_EQ(ColorFromRgb(0x80563412u), 0x123456);
    for (const TColor color : {0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x00FF00, 0x010203})
        EXPECT_EQ(ColorFromRgb(ColorToRgb(color)), color) << color;
}

} // namespace
} // namespace korvex
