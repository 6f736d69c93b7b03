// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FrequencyText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvex {
namespace {

TEST(FrequencyText, KeepsThreeDecimalsDownToTenMillihertzLines)
{
    struct Case
    {
        double lineWidth;
        int decimals;
    };
    const Case cases[] = {
        {30.517578125, 3},    // 31250 sps, 1024 samples
        {0.01, 3},            // the narrowest width three decimals still serve
        {0.0099, 4},          // two significant digits from here on
        {1.25 / 1024.0, 4},   // 0.00122 Hz
        {1.25 / 8192.0, 5},   // 0.000153 Hz
        {1.25 / 262144.0, 7}, // the unit's narrowest line, 4.77 microhertz
        {0.0, 3},             // no width: the usual three
        {-1.0, 3},
        {std::nan(""), 3},
        {INFINITY, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrequencyDecimals(c.lineWidth), c.decimals) << c.lineWidth;
}

TEST(FrequencyText, TellsNeighbouringLinesApartAtEveryRateAndCount)
{
    // Every rate of the unit's table from 1.25 sps up, every selectable count.
    for (const double rate : {1.25, 2.5, 5.0, 10.0, 16.6, 50.0, 100.0, 500.0, 1000.0}) {
        for (int count = 1024; count <= 262144; count *= 2) {
            const double width = rate / count;
            const int lines = count / 2 - 1;
            for (const int k : {1, lines / 2, lines - 1}) {
                EXPECT_NE(FormatFrequency(k * width, width),
                          FormatFrequency((k + 1) * width, width))
                    << rate << " sps, " << count << " samples, line " << k;
            }
        }
    }
    EXPECT_EQ(FormatFrequency(1000.0 * 30.517578125, 30.517578125), QStringLiteral("30517.578"));
    EXPECT_EQ(FormatFrequency(1.25 / 1024.0, 1.25 / 1024.0), QStringLiteral("0.0012"));
}

} // namespace
} // namespace korvex
