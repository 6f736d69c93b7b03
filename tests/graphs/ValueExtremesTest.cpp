// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ValueExtremes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace korvex {
namespace {

// Every length up to a few vector widths, so the four-at-a-time part and the tail both run,
// with values that are not numbers, infinities, signed zeros and the far ends of the types.
TEST(ValueExtremes, FloatsAgreeWithAScanOneByOne)
{
    // Each special value drives a separate case: NaN must be skipped but flagged, infinities and
    // the type's far ends must win the comparisons, and denorm_min must not be taken for zero.
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              -0.0f,
                              0.0f,
                              std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::lowest(),
                              std::numeric_limits<float>::denorm_min()};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> number(-5.0f, 5.0f);
    // Lengths 0 to 13 cover the empty input and every tail length left after whole groups of four.
    for (int32_t count = 0; count <= 13; ++count) {
        for (int trial = 0; trial < 60; ++trial) {
            std::vector<float> values(static_cast<size_t>(count));
            for (float& v : values)
                v = random() % 3 == 0 ? specials[random() % 8] : number(random);
            // The first trial of each length holds only NaN, so the reference low stays +inf and
            // high stays -inf.
            if (trial == 0)
                values.assign(values.size(), specials[0]); // nothing but NaN
            // The reference scan ignores NaN for the extremes and only records that one was seen.
            // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of a zero extreme is not
            // checked.
            float low = std::numeric_limits<float>::infinity();
            float high = -low;
            bool anyNotANumber = false;
            for (float v : values) {
                anyNotANumber |= std::isnan(v);
                low = std::isnan(v) ? low : std::min(low, v);
                high = std::isnan(v) ? high : std::max(high, v);
            }
            const FloatExtremes found = ExtremesOf(values.data(), count);
            EXPECT_EQ(found.low, low) << count;
            EXPECT_EQ(found.high, high) << count;
            EXPECT_EQ(found.anyNotANumber, anyNotANumber) << count;
            // anyNumber must be false exactly when no number was seen. Empty and all-NaN inputs
            // leave low at +inf above high at -inf.
            EXPECT_EQ(found.anyNumber(), low <= high) << count;
        }
    }
}

TEST(ValueExtremes, IntegersAgreeWithAScanOneByOne)
{
    std::mt19937 random(12);
    const int32_t specials[] = {std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max(), 0, -1};
    // Lengths start at 1 because the reference min_element and max_element would dereference end()
    // on an empty vector.
    for (int32_t count = 1; count <= 13; ++count) {
        for (int trial = 0; trial < 60; ++trial) {
            std::vector<int32_t> values(static_cast<size_t>(count));
            for (int32_t& v : values) {
                // About a quarter of the values are int32 extremes, 0 or -1; the rest are below
                // 2^24, the range of 24-bit codes.
                v = random() % 4 == 0 ? specials[random() % 4]
                                      : static_cast<int32_t>(random() % 16777216u);
            }
            const IntExtremes found = ExtremesOf(values.data(), count);
            EXPECT_EQ(found.low, *std::min_element(values.begin(), values.end())) << count;
            EXPECT_EQ(found.high, *std::max_element(values.begin(), values.end())) << count;
        }
    }
}

} // namespace
} // namespace korvex
