// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSignals.h"

#include "noise/LowFrequencyPeakToPeak.h"
#include "noise/NoiseAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>

namespace korvex {
namespace {

struct FixtureCase
{
    double rate = 0.0;
    double seconds = 0.0;
    uint64_t seed = 0;
    double peakToPeak = 0.0;
    int64_t windows = 0;
};

std::vector<FixtureCase> ReadCases()
{
    std::ifstream file(KORVEX_NOISE_FIXTURES "/low_frequency_pp.txt");
    std::vector<FixtureCase> cases;
    FixtureCase c;
    while (file >> c.rate >> c.seconds >> c.seed >> c.peakToPeak >> c.windows)
        cases.push_back(c);
    return cases;
}

TEST(LowFrequencyPeakToPeakTest, EqualsScipysSosfiltWithTheSameFilters)
{
    const std::vector<FixtureCase> cases = ReadCases();
    ASSERT_EQ(cases.size(), 3u);
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.rate);
        const test::TestStream stream = test::FixtureSignal(c.rate, c.seconds, c.seed);
        NoiseAnalysis analysis;
        test::Deliver(stream, analysis, 1234);
        const NoiseFigures f = analysis.figures();
        ASSERT_TRUE(f.noisePp0p1To10HzV);
        EXPECT_NEAR(*f.noisePp0p1To10HzV, c.peakToPeak, 0.01 * c.peakToPeak);
        EXPECT_EQ(f.lowFrequencyWindows, c.windows);
    }
}

TEST(LowFrequencyPeakToPeakTest, FiltersHaveTheirButterworthResponse)
{
    // |H| of an n-pole Butterworth at its corner is 1/sqrt(2); at twice (low pass) or half
    // (high pass) the corner, 1/sqrt(1 + 2^(2n)) after pre-warping, which the bilinear map
    // makes exact at any rate.
    const double rate = 1000.0;
    const double pi = 3.14159265358979323846;
    auto gain = [&](const ButterworthFilter& filter, double hz) {
        std::complex<double> h = 1.0;
        const std::complex<double> z1 = std::polar(1.0, -2.0 * pi * hz / rate);
        for (const BiquadSection& s : filter.sections())
            h *= (s.b0 + s.b1 * z1 + s.b2 * z1 * z1) / (1.0 + s.a1 * z1 + s.a2 * z1 * z1);
        return std::abs(h);
    };
    const ButterworthFilter low(FilterKind::LowPass, 4, 10.0, rate);
    const ButterworthFilter high(FilterKind::HighPass, 2, 0.1, rate);
    EXPECT_NEAR(gain(low, 10.0), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(gain(high, 0.1), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(gain(low, 0.0), 1.0, 1e-12);
    EXPECT_NEAR(gain(high, rate / 2.0), 1.0, 1e-12);
    const double tan10 = std::tan(pi * 10.0 / rate);
    const double tan20 = std::tan(pi * 20.0 / rate);
    EXPECT_NEAR(gain(low, 20.0), 1.0 / std::sqrt(1.0 + std::pow(tan20 / tan10, 8)), 1e-9);
}

TEST(LowFrequencyPeakToPeakTest, RestartSettlesAfreshAndDropsTheCutWindow)
{
    const test::TestStream stream = test::FixtureSignal(250.0, 60.0, 1);
    NoiseAnalysis whole;
    test::Deliver(stream, whole, 1000);
    // 25 s, a restart, 35 s: one window in the first stretch (10 s settling, 10 s, 5 s cut)
    // and two in the second (10 s settling, 2 × 10 s, 5 s left).
    NoiseAnalysis restarted;
    test::Deliver(stream, restarted, 1000, {25 * 250});
    EXPECT_EQ(whole.figures().lowFrequencyWindows, 5);
    EXPECT_EQ(restarted.figures().lowFrequencyWindows, 3);
    EXPECT_EQ(restarted.figures().stretches, 2);
}

} // namespace
} // namespace korvex
