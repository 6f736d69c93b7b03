// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/VoltsText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvex {
namespace {

// Checks ScaledVoltsText against a table. A prefix from V down to nV is picked so the number is at
// least one, and the digits argument counts significant figures (0.0123 at 4 gives "12.30 mV").
// Zero falls through to nV, infinity prints "inf V" and NaN gives empty text.
TEST(VoltsText, PicksThePrefixThatKeepsTheNumberAtOneOrMore)
{
    struct Case
    {
        double volts;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {1.5, 5, "1.5000 V"},    {-12.345678, 4, "-12.35 V"}, {0.0123, 4, "12.30 mV"},
        {0.001, 5, "1.0000 mV"}, {4.2e-6, 4, "4.200 µV"},     {2.5e-7, 4, "250.0 nV"},
        {0.0, 4, "0.000 nV"},    {123456.0, 5, "123456 V"}, // more integer digits than significant
                                                            // ones: no decimals
        {INFINITY, 4, "inf V"},  {std::nan(""), 4, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaledVoltsText(c.volts, c.digits), QString::fromUtf8(c.text)) << c.volts;
}

} // namespace
} // namespace korvex
