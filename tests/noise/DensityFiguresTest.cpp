// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSignals.h"

#include "noise/DensityFigures.h"
#include "noise/NoiseAnalysis.h"
#include "spectrum/SpectralWindows.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvex {
namespace {

// White noise of σ spreads evenly over 0 .. 500 Hz, so a band keeps σ·√(width/500). For 10 .. 400
// Hz that is 20 µV·√0.78 ≈ 17.7 µV.
TEST(DensityFiguresTest, BandNoiseOfWhiteNoiseIsItsShareOfTheBand)
{
    test::SignalRecipe recipe;
    recipe.rateHz = 1000.0;
    recipe.count = 1000000;
    recipe.sigmaV = 20e-6;
    const test::TestStream stream = test::MakeSignal(recipe);
    struct Band
    {
        double from, to;
    };
    for (const Band band :
         {Band{10.0, 400.0}, Band{1.0, 100.0}, Band{200.0, 500.0}, Band{0.0, 500.0}}) {
        SCOPED_TRACE(band.from);
        NoiseSettings settings;
        settings.band = FrequencyBand{band.from, band.to};
        NoiseAnalysis analysis(settings);
        test::Deliver(stream, analysis, 8192);
        const NoiseFigures f = analysis.figures();
        ASSERT_TRUE(f.bandNoiseV);
        const double expected = 20e-6 * std::sqrt((band.to - band.from) / 500.0);
        // The ratio is compared in dB, within 0.1 dB.
        EXPECT_NEAR(20.0 * std::log10(*f.bandNoiseV / expected), 0.0, 0.1);
        EXPECT_EQ(f.densitySegmentLength, 4096);
        // A million samples hold only about 244 disjoint segments of 4096, so more than 400
        // averages means the segments overlap.
        EXPECT_GT(f.densityAverages, 400);
        // White noise has no corner the spectrum can resolve.
        EXPECT_FALSE(f.flickerCornerHz);
        ASSERT_TRUE(f.whiteDensityVPerRtHz);
        // The flat density is σ/√(rate/2): 20 µV/√500 ≈ 894 nV/√Hz, within 5 %.
        EXPECT_NEAR(*f.whiteDensityVPerRtHz, 20e-6 / std::sqrt(500.0),
                    0.05 * 20e-6 / std::sqrt(500.0));
    }
}

// An averaged spectrum whose density is exactly w·sqrt(1 + fc/f).
AveragedSpectrum FlickerSpectrum(double white, double cornerHz)
{
    AveragedSpectrum s;
    s.sampleRateHz = 1000.0;
    s.segmentLength = 8192;
    s.lineWidthHz = s.sampleRateHz / s.segmentLength;
    std::vector<double> weights;
    MakeSpectralWindow(SpectralWindow::Hann, s.segmentLength, weights);
    s.window = MeasureWindowFactors(weights);
    s.averages = 1;
    s.power.assign(static_cast<size_t>(s.segmentLength / 2 + 1), 0.0);
    // DC (k = 0) and the line at half the rate stay zero; only the lines between them carry
    // density.
    for (int32_t k = 1; k < s.segmentLength / 2; ++k) {
        const double density2 = white * white * (1.0 + cornerHz / s.frequency(k));
        // Each line's power is set to density²·rate·Σw²/2, which FindFlickerCorner and BandNoiseV
        // must turn back into the density.
        s.power[static_cast<size_t>(k)] = density2 * s.sampleRateHz * s.window.sumSquares / 2.0;
    }
    return s;
}

TEST(DensityFiguresTest, CornerAndBandOfAKnownFlickerDensity)
{
    for (double corner : {2.0, 10.0, 40.0}) {
        SCOPED_TRACE(corner);
        const AveragedSpectrum s = FlickerSpectrum(100e-9, corner);
        const FlickerCorner found = FindFlickerCorner(s);
        ASSERT_TRUE(found.cornerHz && found.whiteDensityVPerRtHz);
        EXPECT_NEAR(*found.cornerHz, corner, 0.01 * corner);
        EXPECT_NEAR(*found.whiteDensityVPerRtHz, 100e-9, 0.005 * 100e-9);
        // ∫ w²(1 + fc/f) df from 1 to 100 Hz.
        const double expected = 100e-9 * std::sqrt(99.0 + corner * std::log(100.0));
        // For a 10 Hz corner: 99 + 10·ln 100 ≈ 145.1, whose root is 12.04, so the band holds about
        // 1.204 µV.
        const std::optional<double> band = BandNoiseV(s, 1.0, 100.0);
        ASSERT_TRUE(band);
        EXPECT_NEAR(*band, expected, 0.002 * expected);
    }
}

TEST(DensityFiguresTest, BandsTheSpectrumCannotGiveAreEmpty)
{
    const AveragedSpectrum s = FlickerSpectrum(100e-9, 10.0);
    EXPECT_FALSE(BandNoiseV(s, 10.0, 600.0)); // beyond half the rate
    // A band starting below zero gives nothing.
    EXPECT_FALSE(BandNoiseV(s, -1.0, 10.0));
    EXPECT_FALSE(BandNoiseV(s, 10.0, 10.05)); // narrower than a line
    // A band whose end lies below its start gives nothing.
    EXPECT_FALSE(BandNoiseV(s, 20.0, 10.0));
    // A default spectrum has no lines, so neither the band nor the corner can be found.
    EXPECT_FALSE(BandNoiseV(AveragedSpectrum{}, 1.0, 10.0));
    EXPECT_FALSE(FindFlickerCorner(AveragedSpectrum{}).cornerHz);
}

TEST(DensityFiguresTest, SegmentLengthFollowsRateAndLength)
{
    // At 1000 Hz with no length the segment is 4096. At 31250 Hz it is 131072, but a 262144-sample
    // record brings it down to 32768, an eighth of the record. 256 is the floor at 10 Hz and 2^18
    // the cap at 1 GHz.
    EXPECT_EQ(DensitySegmentLength(1000.0, 0), 4096);
    EXPECT_EQ(DensitySegmentLength(31250.0, 0), 131072);
    EXPECT_EQ(DensitySegmentLength(31250.0, 262144), 32768);
    EXPECT_EQ(DensitySegmentLength(10.0, 0), 256);
    EXPECT_EQ(DensitySegmentLength(1e9, 0), 1 << 18);
}

} // namespace
} // namespace korvex
