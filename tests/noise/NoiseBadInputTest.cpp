// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSignals.h"

#include "core/MeasureData.h"
#include "noise/NoiseAnalysis.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

// With an empty stream the delivery loop never runs, so the analysis sees only begin and end;
// every optional figure must stay unset rather than holding a zero.
TEST(NoiseBadInputTest, NoSamplesGiveNoFigures)
{
    NoiseAnalysis analysis;
    test::Deliver(test::TestStream{1000.0, {}, {}}, analysis, 100);
    const NoiseFigures f = analysis.figures();
    EXPECT_EQ(f.sampleCount, 0);
    EXPECT_FALSE(f.codeNoiseRms || f.codeMean || f.effectiveResolutionBits);
    EXPECT_FALSE(f.noisePp0p1To10HzV);
    EXPECT_TRUE(f.allan.empty());
    EXPECT_FALSE(f.driftVPerHour);
    EXPECT_TRUE(f.trend.empty());
}

TEST(NoiseBadInputTest, TooShortForTheSlowFigures)
{
    test::SignalRecipe recipe;
    recipe.count = 15; // 15 ms at 1000 samples per second
    NoiseAnalysis analysis;
    // Blocks of 4 split the 15 samples into 4, 4, 4 and 3, so the partial last block is exercised
    // too.
    test::Deliver(test::MakeSignal(recipe), analysis, 4);
    const NoiseFigures f = analysis.figures();
    EXPECT_TRUE(f.codeNoiseRms);
    EXPECT_TRUE(f.lowFrequencyRateAllows);
    EXPECT_FALSE(f.noisePp0p1To10HzV);
    ASSERT_EQ(f.allan.size(), 1u); // m = 1 only: a tenth of 15 samples
    EXPECT_TRUE(f.driftVPerHour);
    ASSERT_EQ(f.trend.size(), 1u); // the partial first second
    EXPECT_EQ(f.trend[0].sampleCount, 15);
}

TEST(NoiseBadInputTest, SlowRateHasNoLowFrequencyFigure)
{
    test::SignalRecipe recipe;
    // At 10 samples per second the 5 Hz Nyquist frequency lies below the band's 10 Hz upper edge;
    // the flag and the figure are both expected to be off.
    recipe.rateHz = 10.0;
    recipe.count = 1000;
    NoiseAnalysis analysis;
    test::Deliver(test::MakeSignal(recipe), analysis, 64);
    const NoiseFigures f = analysis.figures();
    EXPECT_FALSE(f.lowFrequencyRateAllows);
    EXPECT_FALSE(f.noisePp0p1To10HzV);
}

TEST(NoiseBadInputTest, ConstantSignalHasZeroNoiseAndNoResolution)
{
    test::SignalRecipe recipe;
    recipe.count = 50000;
    // With zero sigma every sample rounds to the same code, 0.1 V × 16777216 / 5 = 335544.32, so
    // 335544 above mid-scale. The noise is exactly zero and the resolution figures are expected to
    // be absent rather than infinite.
    recipe.sigmaV = 0.0;
    NoiseAnalysis analysis;
    test::Deliver(test::MakeSignal(recipe), analysis, 1000);
    const NoiseFigures f = analysis.figures();
    ASSERT_TRUE(f.codeNoiseRms && f.codeNoisePp);
    EXPECT_EQ(*f.codeNoiseRms, 0.0);
    EXPECT_EQ(*f.codeNoisePp, 0.0);
    EXPECT_FALSE(f.effectiveResolutionBits || f.noiseFreeResolutionBits ||
                 f.noiseFreeResolution6SigmaBits);
    ASSERT_FALSE(f.allan.empty());
    for (const AllanPoint& p : f.allan)
        EXPECT_EQ(p.deviationV, 0.0);
    ASSERT_TRUE(f.driftVPerHour);
    EXPECT_EQ(*f.driftVPerHour, 0.0);
}

TEST(NoiseBadInputTest, ClippedInputHasNoCodeFigures)
{
    test::SignalRecipe recipe;
    recipe.count = 5000;
    // The mean sits only 10 µV below +2.5 V, a tenth of the noise, so a large share of samples
    // round past the top and ToCode clamps them to kMaxCode; that is why the histogram's top bin
    // equals the clipped count.
    recipe.dcV = 2.49999;
    recipe.sigmaV = 100e-6;
    NoiseAnalysis analysis;
    test::Deliver(test::MakeSignal(recipe), analysis, 1000);
    const NoiseFigures f = analysis.figures();
    EXPECT_GT(f.clippedSamples, 0);
    EXPECT_EQ(analysis.histogram().countOf(kMaxCode), f.clippedSamples);
    EXPECT_FALSE(f.codeNoiseRms || f.codeMean || f.effectiveResolutionBits);
}

TEST(NoiseBadInputTest, CodesOutsideTheConverterRangeAreCountedApart)
{
    // The codes are built directly, bypassing ToCode's clamp: -5 lies below code 0 and 1 << 25
    // above the 24-bit range, leaving the two 100s as the only in-range codes.
    test::TestStream stream{1000.0, {-5, 100, 100, 1 << 25}, {0.0, 0.0, 0.0, 0.0}};
    NoiseAnalysis analysis;
    test::Deliver(stream, analysis, 10);
    EXPECT_EQ(analysis.histogram().outOfRangeCount(), 2);
    EXPECT_EQ(analysis.histogram().countOf(100), 2);
    EXPECT_FALSE(analysis.figures().codeNoiseRms);
}

} // namespace
} // namespace korvex
