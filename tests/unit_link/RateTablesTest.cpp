// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/RateTables.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

// Index 12 names a different rate under each filter. Every index outside 0..16, including a
// negative one, gets the name "0" whichever filter is chosen.
TEST(RateTables, NamesDependOnTheFilter)
{
    EXPECT_EQ(RateName(12, false), QStringLiteral("2597sps"));
    EXPECT_EQ(RateName(12, true), QStringLiteral("2604sps"));
    EXPECT_EQ(RateName(0, false), QStringLiteral("1.25sps"));
    EXPECT_EQ(RateName(16, true), QStringLiteral("31250sps"));
    EXPECT_EQ(RateName(17, false), QStringLiteral("0"));
    EXPECT_EQ(RateName(17, true), QStringLiteral("0"));
    EXPECT_EQ(RateName(-1, true), QStringLiteral("0"));
}

TEST(RateTables, PeriodsAreTheSinglePrecisionMilliseconds)
{
    // EXPECT_EQ on floats passes only when the table holds these exact single-precision values,
    // not merely close ones.
    EXPECT_EQ(RatePeriod(16, false), 0.032f);
    EXPECT_EQ(RatePeriod(4, true), 59.988003f);
    EXPECT_EQ(RatePeriod(4, false), 60.13229f);
    EXPECT_EQ(RatePeriod(0, false), 800.0f);
    EXPECT_EQ(RatePeriod(6, true), 20.0f);
    // Every period is 1000 divided by the rate in the name, to single precision.
    for (int i = 0; i < 17; ++i) {
        for (bool sinc3 : {false, true}) {
            // chopped(3) strips "sps", so "2597sps" gives 2597 and an expected period of 1000/2597
            // ms. The allowed error is one millionth of that period.
            const double rate = RateName(i, sinc3).chopped(3).toDouble();
            EXPECT_NEAR(RatePeriod(i, sinc3), 1000.0 / rate, 1000.0 / rate * 1e-6) << i << sinc3;
        }
    }
    EXPECT_EQ(UnitName(), QStringLiteral("KVX2200M"));
}

} // namespace
} // namespace korvex
