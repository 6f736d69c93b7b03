// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSignals.h"

#include "noise/NoiseAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvex {
namespace {

TEST(DriftAndTrendTest, ARampOfTenMicrovoltsPerHourReadsAsSuch)
{
    // An hour at 2000 samples per second: 0.1 V, 20 µV of noise, 10 µV/h. The fitted slope's
    // own spread is then 0.26 % of the ramp.
    test::SignalRecipe recipe;
    recipe.rateHz = 2000.0;
    recipe.count = 7200000;
    recipe.rampVPerHour = 10e-6;
    const test::TestStream stream = test::MakeSignal(recipe);
    // Restarts within the ninth and the thirty-fourth block.
    const std::vector<int64_t> restarts{1000000, 4000000};
    for (bool restarting : {false, true}) {
        NoiseSettings settings;
        settings.trendBlockSeconds = 60.0;
        NoiseAnalysis analysis(settings);
        test::Deliver(stream, analysis, 2048, restarting ? restarts : std::vector<int64_t>{});
        const NoiseFigures f = analysis.figures();
        ASSERT_TRUE(f.driftVPerHour && f.driftStandardErrorVPerHour);
        EXPECT_NEAR(*f.driftVPerHour, 10e-6, 0.02 * 10e-6);
        // 20 µV / sqrt(N · T² / 12) for N samples over T seconds, per hour.
        const double expectedError = 20e-6 / std::sqrt(7.2e6 * 3600.0 * 3600.0 / 12.0) * 3600.0;
        EXPECT_NEAR(*f.driftStandardErrorVPerHour, expectedError, 0.05 * expectedError);

        // Blocks of a minute, on across the restarts.
        ASSERT_EQ(f.trend.size(), 60u);
        EXPECT_EQ(f.stretches, restarting ? 3 : 1);
        const TrendPoint& first = f.trend.front();
        EXPECT_DOUBLE_EQ(first.startSeconds, 0.0);
        EXPECT_EQ(first.sampleCount, 120000);
        EXPECT_NEAR(first.meanV, 0.1 + 10e-6 * 30.0 / 3600.0, 1e-6);
        EXPECT_NEAR(first.rmsV, 20e-6, 1e-6);
        EXPECT_FALSE(first.toneHz);
        EXPECT_NEAR(f.trend.back().meanV, 0.1 + 10e-6 * 3570.0 / 3600.0, 1e-6);
        EXPECT_DOUBLE_EQ(f.trend.back().startSeconds, 3540.0);
        EXPECT_EQ(f.trend.back().sampleCount, 120000);
    }
}

TEST(DriftAndTrendTest, TrendBlocksCarryTheToneFromTheMetrics)
{
    test::SignalRecipe recipe;
    recipe.rateHz = 4000.0;
    recipe.count = 12000;
    recipe.sineVPeak = 0.5;
    recipe.sineHz = 437.0;
    recipe.sigmaV = 50e-6;
    const test::TestStream stream = test::MakeSignal(recipe);
    NoiseAnalysis analysis;
    test::Deliver(stream, analysis, 1000);
    const NoiseFigures f = analysis.figures();
    ASSERT_EQ(f.trend.size(), 3u);
    for (const TrendPoint& p : f.trend) {
        // A pure tone's THD lies below the noise: the metrics give it as null, and so does
        // the trend.
        ASSERT_TRUE(p.toneHz && p.toneVrms && p.snrDb);
        EXPECT_FALSE(p.thdDb);
        EXPECT_NEAR(*p.toneHz, 437.0, 4000.0 / 2048);
        EXPECT_NEAR(*p.toneVrms, 0.5 / std::sqrt(2.0), 1e-3);
        // 0.354 V against 50 µV of noise: 77 dB.
        EXPECT_NEAR(*p.snrDb, 20.0 * std::log10(0.5 / std::sqrt(2.0) / 50e-6), 1.5);
        EXPECT_NEAR(p.rmsV, 0.5 / std::sqrt(2.0), 2e-3);
    }

    // A restart inside a block's first 2048 samples takes its tone away, not the block.
    NoiseAnalysis restarted;
    test::Deliver(stream, restarted, 1000, {5000});
    const NoiseFigures r = restarted.figures();
    ASSERT_EQ(r.trend.size(), 3u);
    EXPECT_TRUE(r.trend[0].toneHz);
    EXPECT_FALSE(r.trend[1].toneHz);
    EXPECT_EQ(r.trend[1].sampleCount, 4000);
    EXPECT_TRUE(r.trend[2].toneHz);
}

} // namespace
} // namespace korvex
