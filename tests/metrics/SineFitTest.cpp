// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/SineFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace korvex {
namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

struct Tone
{
    double lines; // frequency in lines of n samples
    double peak;
    double phase; // of the cosine at sample 0
    double thirdPeak;
    double thirdPhase;
};

std::vector<double> Samples(int32_t n, const Tone& tone, double dc, double noise, uint32_t seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, noise);
    std::vector<double> x(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) {
        const double angle = kTwoPi * tone.lines * j / n;
        x[static_cast<size_t>(j)] = dc + tone.peak * std::cos(angle + tone.phase) +
                                    tone.thirdPeak * std::cos(3.0 * angle + tone.thirdPhase) +
                                    (noise > 0.0 ? gauss(random) : 0.0);
    }
    return x;
}

// From a start a third of a line off, the fit finds frequency, amplitudes, phases and DC of
// an exact tone with its 3rd harmonic, wherever the tone falls between lines, and leaves
// nothing but rounding.
TEST(SineFit, RecoversAnExactToneAndItsHarmonicFromAnOffStart)
{
    constexpr int32_t n = 4096;
    SineFit fit;
    for (const Tone& tone : {Tone{100.0, 1.0, 0.3, 1e-3, -1.2}, Tone{333.37, 2.0, -2.5, 1e-4, 2.0},
                             Tone{1365.79, 0.5, 1.0, 1e-5, 0.1}}) {
        SCOPED_TRACE(tone.lines);
        const std::vector<double> x = Samples(n, tone, 0.25, 0.0, 1);
        const SineFitResult r = fit.fit(x.data(), n, (tone.lines + 0.33) / n);
        ASSERT_TRUE(r.converged);
        EXPECT_NEAR(r.cyclesPerSample * n, tone.lines, 1e-9);
        EXPECT_NEAR(r.dc, 0.25, 1e-12);
        EXPECT_NEAR(r.power[0], tone.peak * tone.peak / 2.0, 1e-12);
        EXPECT_NEAR(std::remainder(r.phase[0] - tone.phase, kTwoPi), 0.0, 1e-9);
        EXPECT_NEAR(std::sqrt(2.0 * r.power[2]), tone.thirdPeak, 1e-12);
        EXPECT_NEAR(std::remainder(r.phase[2] - tone.thirdPhase, kTwoPi), 0.0, 1e-5);
        EXPECT_LT(r.power[1], 1e-24);
        EXPECT_LT(r.residualPower, 1e-24);
    }
}

// White noise of variance σ² leaves a residual of σ² (less the fitted parameters' share) and
// moves each harmonic's mean square by 2σ²/n on average.
TEST(SineFit, LeavesTheNoiseInTheResidual)
{
    constexpr int32_t n = 16384;
    SineFit fit;
    const Tone tone{1234.567, 1.0, 0.5, 0.0, 0.0};
    const std::vector<double> x = Samples(n, tone, 0.0, 1e-4, 7);
    const SineFitResult r = fit.fit(x.data(), n, tone.lines / n);
    ASSERT_TRUE(r.converged);
    EXPECT_NEAR(r.residualPower, 1e-8, 5.0 * 1e-8 * std::sqrt(2.0 / n));
    double harmonics = 0.0;
    for (size_t h = 1; h < r.power.size(); ++h)
        harmonics += r.power[h];
    // Eight harmonics, each about 2σ²/n; far below the tone.
    EXPECT_LT(harmonics, 8 * 5.0 * 2e-8 / n);
}

// At a quarter of the rate every harmonic falls on half the rate, on DC or back on the tone
// itself: the model leaves them all out and says so; the tone itself is still fitted. A tone
// at a fifth of the rate keeps its harmonics 2 and 3 apart from it (0.4 and 0.6 fold to 0.4).
TEST(SineFit, LeavesOutHarmonicsItCannotSeparate)
{
    constexpr int32_t n = 1024;
    SineFit fit;
    const std::vector<double> x = Samples(n, Tone{n / 4.0, 1.0, 0.2, 0.0, 0.0}, 0.0, 1e-6, 3);
    const SineFitResult r = fit.fit(x.data(), n, 0.25);
    ASSERT_TRUE(r.converged);
    EXPECT_TRUE(r.separable[0]);
    for (size_t h = 1; h < r.separable.size(); ++h)
        EXPECT_FALSE(r.separable[h]) << h + 1;
    EXPECT_NEAR(r.power[0], 0.5, 1e-6);

    const std::vector<double> fifth = Samples(n, Tone{n / 5.0, 1.0, 0.2, 0.0, 0.0}, 0.0, 1e-6, 3);
    const SineFitResult f = fit.fit(fifth.data(), n, 0.2);
    ASSERT_TRUE(f.converged);
    EXPECT_TRUE(f.separable[1]);
    EXPECT_FALSE(f.separable[2]); // 0.6 folds onto 0.4, the 2nd harmonic's place
    EXPECT_FALSE(f.separable[4]); // 1.0 is DC
}

} // namespace
} // namespace korvex
