// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/PixelMath.h"
#include "graphs/Logarithm.h"
#include "graphs/MonotoneFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace korvex {
namespace {

// Truncation goes toward zero, so -0.5f gives 0 and not -1. Results are clamped to plus or minus
// 1000000000: 1.0e12 and both infinities land on a limit. NaN in either precision gives the lower
// limit.
TEST(TruncToPixel, TruncatesTowardZeroAndSaturates)
{
    EXPECT_EQ(TruncToPixel(2.9), 2);
    EXPECT_EQ(TruncToPixel(-2.9), -2);
    EXPECT_EQ(TruncToPixel(-0.5f), 0);
    EXPECT_EQ(TruncToPixel(184.999f), 184);
    EXPECT_EQ(TruncToPixel(1.0e12), 1000000000);
    EXPECT_EQ(TruncToPixel(-1.0e12f), -1000000000);
    EXPECT_EQ(TruncToPixel(std::numeric_limits<double>::infinity()), 1000000000);
    EXPECT_EQ(TruncToPixel(-std::numeric_limits<float>::infinity()), -1000000000);
    EXPECT_EQ(TruncToPixel(std::nan("")), -1000000000);
    EXPECT_EQ(TruncToPixel(std::nanf("")), -1000000000);
}

// The fixed seed keeps the 200000 samples the same on every run. The tolerance is absolute near
// zero and relative beyond 1: for x = 2^100 it is 1e-13.
TEST(Log2, AgreesWithTheLibraryToTheLastBitsOfADouble)
{
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> exponent(-140.0, 140.0);
    for (int i = 0; i < 200000; ++i) {
        // Drawing the exponent uniformly and taking exp2 spreads the samples evenly over octaves
        // from 2^-140 to 2^140.
        const double x = std::exp2(exponent(random));
        const double expected = std::log2(x);
        EXPECT_NEAR(Log2(x), expected, 1e-15 * std::max(1.0, std::fabs(expected))) << x;
    }
    // Values near 1, where the logarithm is small and relative accuracy matters most.
    for (double x : {1.0 + 1e-12, 1.0 - 1e-12, 1.001, 0.999, 1.0039, 1.0040})
        EXPECT_NEAR(Log2(x), std::log2(x), 2e-16) << x;
}

// Stepping by 7 from -1074 reaches subnormal powers of two, since 2^-1074 is the smallest positive
// double. Each result must be exactly e.
TEST(Log2, IsExactForPowersOfTwoAndHandlesEveryOtherInput)
{
    for (int e = -1074; e <= 1023; e += 7)
        EXPECT_EQ(Log2(std::ldexp(1.0, e)), static_cast<double>(e)) << e;
    EXPECT_EQ(Log2(1.0), 0.0);
    // Zero gives -infinity, negative and NaN inputs give NaN, and +infinity maps to itself.
    EXPECT_EQ(Log2(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(Log2(-1.0)));
    EXPECT_TRUE(std::isnan(Log2(std::nan(""))));
    EXPECT_EQ(Log2(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
    EXPECT_NEAR(Log2(3.0e-310), std::log2(3.0e-310), 1e-12); // subnormal
    EXPECT_NEAR(Log10(1000.0), 3.0, 1e-15);
    EXPECT_NEAR(Log10(0.1), -1.0, 1e-15);
}

// 6.0205999132796239 is 20 * log10(2), so 6.02... * Log2(a) equals 20 * log10(a). The float
// results are compared with an allowance of about one float rounding step, 1.2e-7 relative.
TEST(Log2, GivesTheSameSinglePrecisionDecibelsAsTheLibrary)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> amplitude(1.0e-9f, 10.0f);
    int differences = 0;
    for (int i = 0; i < 100000; ++i) {
        const float a = amplitude(random);
        const float ours = static_cast<float>(6.0205999132796239 * Log2(a));
        const float library = static_cast<float>(20.0 * std::log10(static_cast<double>(a)));
        EXPECT_LE(std::fabs(ours - library), std::fabs(library) * 1.2e-7f) << a;
        // Counts inputs whose float results differ at all; fewer than 10 in 100000 may differ.
        differences += ours != library ? 1 : 0;
    }
    EXPECT_LT(differences, 10); // only where the double result sits on a float rounding edge
}

// Each trial fills out from index first to count - 1 and compares every entry with direct
// evaluation. The -99999 prefill exposes any entry left unwritten.
TEST(FillNonDecreasing, MatchesEvaluatingEveryIndex)
{
    std::mt19937 random(9);
    for (int trial = 0; trial < 200; ++trial) {
        const int32_t count = 1 + static_cast<int32_t>(random() % 3000);
        // A staircase with runs from 1 to 800 long, sometimes jumping by more than one.
        std::vector<int32_t> values(static_cast<size_t>(count));
        int32_t value = static_cast<int32_t>(random() % 50) - 25;
        for (int32_t i = 0; i < count;) {
            // Odd trials use runs of 1 to 800 values, even trials runs of 1 to 3, so both long and
            // short runs are covered.
            const int32_t run = 1 + static_cast<int32_t>(random() % (trial % 2 ? 800 : 3));
            for (int32_t j = 0; j < run && i < count; ++j, ++i)
                values[static_cast<size_t>(i)] = value;
            // Steps of 1 to 3 keep the sequence non-decreasing, with gaps larger than one.
            value += 1 + static_cast<int32_t>(random() % 3);
        }
        // first lies in [0, count - 1], so at least one index is filled. out is indexed relative
        // to first.
        const int32_t first = static_cast<int32_t>(random() % static_cast<uint32_t>(count));
        std::vector<int32_t> out(static_cast<size_t>(count - first), -99999);
        int evaluations = 0;
        FillNonDecreasing(
            first, count - 1,
            [&](int32_t i) {
                ++evaluations;
                return values[static_cast<size_t>(i)];
            },
            out.data());
        for (int32_t i = first; i < count; ++i)
            ASSERT_EQ(out[static_cast<size_t>(i - first)], values[static_cast<size_t>(i)])
                << "trial " << trial << " index " << i;
    }
}

// The function climbs one step about every 421 indices: 622 * 421 = 261862 is below 262144, giving
// 0, while 622 * 422 = 262484 gives 1. The bound allows under 20 evaluations per run.
TEST(FillNonDecreasing, LongRunsCostFewEvaluations)
{
    std::vector<int32_t> out(262144);
    int evaluations = 0;
    FillNonDecreasing(
        0, 262143,
        [&](int32_t i) {
            ++evaluations;
            return static_cast<int32_t>(int64_t{622} * i / 262144);
        },
        out.data());
    EXPECT_EQ(out[262143], 621);
    EXPECT_EQ(out[421], 0);
    EXPECT_EQ(out[422], 1);
    EXPECT_LT(evaluations, 622 * 20);
}

TEST(FillNonDecreasing, RunsAsLongAsTheLastCostAFewEvaluationsEach)
{
    std::vector<int32_t> out(262144);
    int evaluations = 0;
    FillNonDecreasing(
        0, 262143,
        [&](int32_t i) {
            ++evaluations;
            return static_cast<int32_t>(int64_t{622} * i / 262144);
        },
        out.data());
    // The tighter bound allows fewer than 4 evaluations per run on average.
    EXPECT_LT(evaluations, 622 * 4);
}

} // namespace
} // namespace korvex
