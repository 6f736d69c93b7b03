// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/LinePowerSpectrum.h"
#include "metrics/BlackmanHarris7.h"
#include "metrics/DoubleRealFft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace korvex {
namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

// The DFT by its definition, with j·k reduced modulo n so that every angle is exact.
class DirectDft
{
public:
    explicit DirectDft(int32_t n) : m_turns(static_cast<size_t>(n))
    {
        for (int32_t m = 0; m < n; ++m) {
            const double angle = -kTwoPi * static_cast<double>(m) / static_cast<double>(n);
            m_turns[static_cast<size_t>(m)] = {std::cos(angle), std::sin(angle)};
        }
    }

    std::complex<double> line(const std::vector<double>& x, int32_t k) const
    {
        const int64_t n = static_cast<int64_t>(x.size());
        std::complex<double> sum;
        for (int64_t j = 0; j < n; ++j)
            sum += x[static_cast<size_t>(j)] * m_turns[static_cast<size_t>((j * k) % n)];
        return sum;
    }

private:
    std::vector<std::complex<double>> m_turns;
};

std::vector<double> RandomSamples(int32_t n, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> x(static_cast<size_t>(n));
    for (double& v : x)
        v = uniform(random);
    return x;
}

std::vector<double> Tone(int32_t n, double line, double peak, double phase, double dc = 0.0)
{
    std::vector<double> x(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j)
        x[static_cast<size_t>(j)] = dc + peak * std::cos(kTwoPi * line * j / n + phase);
    return x;
}

TEST(DoubleRealFft, MatchesTheDefinitionForEverySize)
{
    for (int32_t n : {4, 8, 16, 32, 256, 1024, 4096}) {
        const std::vector<double> x = RandomSamples(n, static_cast<uint32_t>(n));
        const DirectDft direct(n);
        DoubleRealFft fft;
        ASSERT_TRUE(fft.prepare(n));
        std::copy(x.begin(), x.end(), fft.samples());
        const std::complex<double>* lines = fft.transform();
        // Rounding grows with log n; the definition's own sum rounds n times.
        const double tolerance = 1e-14 * n;
        for (int32_t k = 0; k <= n / 2; ++k) {
            const std::complex<double> expected = direct.line(x, k);
            ASSERT_NEAR(lines[k].real(), expected.real(), tolerance) << "n " << n << " k " << k;
            ASSERT_NEAR(lines[k].imag(), expected.imag(), tolerance) << "n " << n << " k " << k;
        }
    }
}

TEST(DoubleRealFft, RefusesSizesItCannotTakeAndKeepsItsTables)
{
    DoubleRealFft fft;
    ASSERT_TRUE(fft.prepare(64));
    for (int32_t n : {0, -64, 2, 6, 1000, 1 << 21})
        EXPECT_FALSE(fft.prepare(n)) << n;
    EXPECT_EQ(fft.size(), 64);
}

TEST(BlackmanHarris7, IsSymmetricPeaksAtOneAndNearlyVanishesAtTheEnds)
{
    std::vector<double> w;
    MakeBlackmanHarris7(4096, w);
    EXPECT_NEAR(w[2048], 1.0, 1e-13);
    EXPECT_NEAR(w[0], 0.0, 1e-7);
    for (int32_t i = 1; i < 4096; ++i)
        ASSERT_NEAR(w[static_cast<size_t>(i)], w[static_cast<size_t>(4096 - i)], 1e-14) << i;
}

// A tone anywhere between two lines, over a DC level: its 15 lobe lines hold its whole power,
// and nothing farther than the lobe comes within 170 dB of it, DC's own lobe included. A
// record of a tone between lines has a plain mean of its own: taking that off would leave the
// window's DC lobe on lines 1 .. 6, where a harmonic folded near DC is measured.
TEST(LinePowerSpectrum, ATonesLobeHoldsItsPowerAndNothingLeaksBeyond)
{
    constexpr int32_t n = 8192;
    LinePowerSpectrum spectrum;
    for (double offset : {0.0, 0.125, 0.25, 0.5, 0.75}) {
        const double line = 1000.0 + offset;
        const std::vector<double> x = Tone(n, line, 1.5, 0.3, 0.4);
        ASSERT_TRUE(spectrum.compute(x.data(), n));
        const std::vector<double>& p = spectrum.powers();
        ASSERT_EQ(p.size(), static_cast<size_t>(n / 2 + 1));
        double lobe = 0.0;
        double largestOutside = 0.0;
        for (int32_t k = 0; k <= n / 2; ++k) {
            if (std::fabs(k - line) <= kBlackmanHarris7HalfLobe)
                lobe += p[static_cast<size_t>(k)];
            else
                largestOutside = std::max(largestOutside, p[static_cast<size_t>(k)]);
        }
        EXPECT_NEAR(lobe, 1.5 * 1.5 / 2.0, 1e-12) << offset;
        EXPECT_NEAR(spectrum.dcVolts(), 0.4, 1e-9) << offset;
        EXPECT_LT(10.0 * std::log10(largestOutside / lobe), -170.0) << offset;
    }
}

TEST(LinePowerSpectrum, WhiteNoiseSpreadsItsMeanSquareEvenlyOverTheLines)
{
    constexpr int32_t n = 65536;
    std::mt19937 random(7);
    std::normal_distribution<double> gauss(0.25, 1e-3); // a DC level the mean removal takes off
    std::vector<double> x(n);
    for (double& v : x)
        v = gauss(random);
    LinePowerSpectrum spectrum;
    ASSERT_TRUE(spectrum.compute(x.data(), n));
    double sum = 0.0;
    for (double p : spectrum.powers())
        sum += p;
    // 1e-6 V² in all; each of the n/2 line widths holds 1e-6 / (n/2).
    EXPECT_NEAR(sum, 1e-6, 0.03e-6);
    double middle = 0.0;
    for (int32_t k = n / 8; k < 3 * n / 8; ++k)
        middle += spectrum.powers()[static_cast<size_t>(k)];
    EXPECT_NEAR(middle / (n / 4), 1e-6 / (n / 2), 0.03 * 1e-6 / (n / 2));
}

TEST(LinePowerSpectrum, RefusesCountsItCannotAnalyse)
{
    LinePowerSpectrum spectrum;
    std::vector<double> x(4096, 0.0);
    for (int32_t n : {0, 32, 1000, 4095}) {
        EXPECT_FALSE(spectrum.compute(x.data(), n)) << n;
        EXPECT_TRUE(spectrum.powers().empty());
    }
    EXPECT_TRUE(spectrum.compute(x.data(), 64));
}

} // namespace
} // namespace korvex
