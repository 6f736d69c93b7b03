// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSignals.h"

#include "noise/AllanDeviation.h"
#include "noise/NoiseAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvex {
namespace {

// Sums behind the overlapping Allan variance at averaging length m, computed plainly from the
// volts: every start j, the means of y[j .. j+m) and y[j+m .. j+2m) from prefix sums in long
// double.
struct PlainSums
{
    long double squares = 0.0L;
    int64_t terms = 0;
};

PlainSums PlainAllanSums(const double* y, int64_t n, int64_t m)
{
    std::vector<long double> prefix(static_cast<size_t>(n + 1), 0.0L);
    for (int64_t i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + y[i];
    PlainSums sums;
    for (int64_t j = 0; j + 2 * m <= n; ++j) {
        const long double first = (prefix[j + m] - prefix[j]) / m;
        const long double second = (prefix[j + 2 * m] - prefix[j + m]) / m;
        sums.squares += (second - first) * (second - first);
        ++sums.terms;
    }
    return sums;
}

double PlainAllanDeviation(const std::vector<std::pair<const double*, int64_t>>& stretches,
                           int64_t m)
{
    PlainSums total;
    for (const auto& [y, n] : stretches) {
        const PlainSums s = PlainAllanSums(y, n, m);
        total.squares += s.squares;
        total.terms += s.terms;
    }
    return static_cast<double>(std::sqrt(total.squares / (2.0L * total.terms)));
}

test::TestStream WhiteNoise(int64_t count)
{
    test::SignalRecipe recipe;
    recipe.rateHz = 1000.0;
    recipe.count = count;
    recipe.sigmaV = 20e-6;
    recipe.seed = 7;
    return test::MakeSignal(recipe);
}

std::vector<AllanPoint> Analyse(const test::TestStream& stream, int exactOctaves, int32_t blockSize,
                                const std::vector<int64_t>& restarts = {})
{
    NoiseSettings settings;
    settings.allanExactOctaves = exactOctaves;
    NoiseAnalysis analysis(settings);
    test::Deliver(stream, analysis, blockSize, restarts);
    return analysis.figures().allan;
}

TEST(AllanDeviationTest, EqualsAPlainOverlappingComputationAtEveryOctave)
{
    const test::TestStream stream = WhiteNoise(200000);
    const auto n = static_cast<int64_t>(stream.volts.size());
    // The default computes every start up to m = 2^14; with 8 exact octaves the longer
    // lengths take every 2^(log2 m - 8)-th start only, which must still agree.
    for (int exactOctaves : {OverlappingAllanDeviation::kDefaultExactOctaves, 8}) {
        SCOPED_TRACE(exactOctaves);
        const std::vector<AllanPoint> points = Analyse(stream, exactOctaves, 3000);
        ASSERT_EQ(points.size(), 15u); // m = 1 .. 2^14 <= n / 10
        for (const AllanPoint& p : points) {
            SCOPED_TRACE(p.averagingSamples);
            const double plain =
                PlainAllanDeviation({{stream.volts.data(), n}}, p.averagingSamples);
            EXPECT_NEAR(p.deviationV, plain, (exactOctaves == 8 ? 5e-3 : 1e-9) * plain);
            EXPECT_DOUBLE_EQ(p.tauSeconds, p.averagingSamples / 1000.0);
        }
    }
}

TEST(AllanDeviationTest, FollowsTheWhiteNoiseSlope)
{
    const test::TestStream stream = WhiteNoise(200000);
    for (const AllanPoint& p :
         Analyse(stream, OverlappingAllanDeviation::kDefaultExactOctaves, 4096)) {
        // sigma / sqrt(tau · rate); the estimate's own spread grows with m.
        const double expected = 20e-6 / std::sqrt(static_cast<double>(p.averagingSamples));
        const double spread = 3.0 * std::sqrt(static_cast<double>(p.averagingSamples) / 200000.0);
        EXPECT_NEAR(p.deviationV, expected, (0.01 + spread) * expected) << p.averagingSamples;
    }
}

TEST(AllanDeviationTest, BlockSizesDoNotChangeTheResult)
{
    const test::TestStream stream = WhiteNoise(150000);
    const std::vector<AllanPoint> one = Analyse(stream, 3, 150000);
    for (int32_t blockSize : {1, 7, 65536, 100000}) {
        const std::vector<AllanPoint> other = Analyse(stream, 3, blockSize);
        ASSERT_EQ(other.size(), one.size());
        for (size_t i = 0; i < one.size(); ++i)
            EXPECT_NEAR(other[i].deviationV, one[i].deviationV, 1e-12 * one[i].deviationV);
    }
}

TEST(AllanDeviationTest, RestartsPoolTheStretchesWithoutCrossingThem)
{
    test::TestStream stream = WhiteNoise(120000);
    // A step of 1 mV at the restart: a difference across it would show at every length.
    for (size_t i = 70000; i < stream.codes.size(); ++i) {
        stream.codes[i] += 3355;
        stream.volts[i] += 3355 * test::kTestVoltsPerCode;
    }
    const std::vector<AllanPoint> points =
        Analyse(stream, OverlappingAllanDeviation::kDefaultExactOctaves, 5000, {70000});
    // Up to a tenth of the longest stretch (70000 samples): m = 1 .. 4096.
    ASSERT_EQ(points.size(), 13u);
    for (const AllanPoint& p : points) {
        const double plain = PlainAllanDeviation(
            {{stream.volts.data(), 70000}, {stream.volts.data() + 70000, 50000}},
            p.averagingSamples);
        EXPECT_NEAR(p.deviationV, plain, 1e-9 * plain) << p.averagingSamples;
    }
}

} // namespace
} // namespace korvex
