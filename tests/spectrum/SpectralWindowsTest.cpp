// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' factors against their analytic values, and tones read through each window.
#include "SpectrumTestSignals.h"

#include "spectrum/SpectralWindows.h"
#include "spectrum/SpectrumUnits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace korvex {
namespace {

struct AnalyticWindow
{
    SpectralWindow window;
    std::vector<double> coefficients; // of the cosine sum a0 - a1·cos + a2·cos 2 - ...
    // Published figure to two decimals; for the 7-term Blackman-Harris and the flat-top, the
    // response of numpy's zero-padded FFT of scipy's window half a line off.
    double scallopingLossDb;
};

// For a periodic cosine sum the coherent gain is a0 and Σw² / n is a0² + Σ ak²/2 (k ≥ 1).
const std::vector<AnalyticWindow>& AnalyticWindows()
{
    static const std::vector<AnalyticWindow> windows = {
        {SpectralWindow::Rectangle, {1.0}, 3.92},
        {SpectralWindow::Hann, {0.5, 0.5}, 1.42},
        {SpectralWindow::Hamming, {0.54, 0.46}, 1.75},
        {SpectralWindow::Blackman, {0.42, 0.5, 0.08}, 1.10},
        {SpectralWindow::BlackmanHarris7,
         {0.27105140069342, 0.43329793923448, 0.21812299954311, 0.06592544638803, 0.01081174209837,
          0.00077658482522, 0.00001388721735},
         0.48},
        {SpectralWindow::FlatTop,
         {0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368},
         0.01},
    };
    return windows;
}

TEST(SpectralWindows, FactorsMatchTheCosineSums)
{
    constexpr int32_t n = 4096;
    for (const AnalyticWindow& analytic : AnalyticWindows()) {
        SCOPED_TRACE(SpectralWindowKey(analytic.window));
        std::vector<double> weights;
        MakeSpectralWindow(analytic.window, n, weights);
        ASSERT_EQ(weights.size(), static_cast<size_t>(n));
        // Periodic form: symmetric about n/2, the first weight a0 - a1 + a2 - ...
        double first = 0.0;
        double sign = 1.0;
        double meanSquare = 0.0;
        for (size_t k = 0; k < analytic.coefficients.size(); ++k) {
            first += sign * analytic.coefficients[k];
            sign = -sign;
            meanSquare += k == 0 ? analytic.coefficients[0] * analytic.coefficients[0]
                                 : analytic.coefficients[k] * analytic.coefficients[k] / 2.0;
        }
        EXPECT_NEAR(weights[0], first, 1e-12);
        EXPECT_NEAR(weights[100], weights[n - 100], 1e-12);
        const WindowFactors factors = MeasureWindowFactors(weights);
        const double a0 = analytic.coefficients[0];
        EXPECT_NEAR(factors.coherentGain, a0, 1e-12);
        EXPECT_NEAR(factors.enbwLines, meanSquare / (a0 * a0), 1e-9);
        EXPECT_NEAR(factors.scallopingLossDb, analytic.scallopingLossDb, 0.006);
    }
}

TEST(SpectralWindows, KeysReadBack)
{
    for (SpectralWindow window : kSpectralWindows) {
        SpectralWindow parsed = SpectralWindow::Rectangle;
        EXPECT_TRUE(ParseSpectralWindow(SpectralWindowKey(window), parsed));
        EXPECT_EQ(parsed, window);
    }
    SpectralWindow unchanged = SpectralWindow::Hann;
    EXPECT_FALSE(ParseSpectralWindow("kaiser", unchanged));
    EXPECT_EQ(unchanged, SpectralWindow::Hann);
}

double DecibelsFromRms(double rms)
{
    return 20.0 * std::log10(rms / std::sqrt(0.5));
}

// A 1 V-peak tone reads 0.7071 Vrms on its line with every window; halfway between two lines
// the highest line reads lower by the window's scalloping loss, and the flat-top still reads
// the tone's RMS.
TEST(SpectralWindows, TonesReadTheirRms)
{
    constexpr int32_t n = 4096;
    constexpr double kRate = 31250.0;
    for (SpectralWindow window : kSpectralWindows) {
        SCOPED_TRACE(SpectralWindowKey(window));
        WelchSettings settings;
        settings.segmentLength = n;
        settings.window = window;
        for (double line : {1000.0, 1000.5}) {
            SCOPED_TRACE(line);
            const AveragedSpectrum spectrum =
                test::WelchOf(test::Sine(4 * n, 1.0, line / n), kRate, settings);
            std::vector<double> rms;
            SpectrumValues(spectrum, SpectrumUnit::Vrms, rms);
            const double highest = *std::max_element(rms.begin(), rms.end());
            if (line == 1000.0) {
                EXPECT_NEAR(DecibelsFromRms(rms[1000]), 0.0, 0.01);
            } else {
                EXPECT_NEAR(DecibelsFromRms(highest), -spectrum.window.scallopingLossDb, 0.01);
                if (window == SpectralWindow::FlatTop) {
                    EXPECT_NEAR(DecibelsFromRms(highest), 0.0, 0.02);
                }
            }
            std::vector<double> dbv;
            SpectrumValues(spectrum, SpectrumUnit::Dbv, dbv);
            EXPECT_NEAR(dbv[1000], 20.0 * std::log10(rms[1000]), 1e-9);
            std::vector<double> dbfs;
            SpectrumValues(spectrum, SpectrumUnit::Dbfs, dbfs);
            EXPECT_NEAR(dbfs[1000], dbv[1000] - 20.0 * std::log10(2.5 / std::sqrt(2.0)), 1e-9);
        }
    }
}

// 20 µV RMS white noise at 31250 sps is 160 nV/√Hz: every window and segment length reads it
// after 1000 averages (the mean of the lines' powers, DC and Nyquist aside).
TEST(SpectralWindows, WhiteNoiseReadsTheSameDensity)
{
    constexpr double kRate = 31250.0;
    constexpr double kRms = 20e-6;
    for (int32_t n : {256, 4096, 16384}) {
        SCOPED_TRACE(n);
        std::mt19937_64 generator(static_cast<uint64_t>(n));
        std::normal_distribution<double> normal(0.0, kRms);
        std::vector<double> noise(static_cast<size_t>(n) * 1000);
        for (double& sample : noise)
            sample = normal(generator);
        for (SpectralWindow window : kSpectralWindows) {
            SCOPED_TRACE(SpectralWindowKey(window));
            WelchSettings settings;
            settings.segmentLength = n;
            settings.overlapPercent = 0;
            settings.window = window;
            const AveragedSpectrum spectrum = test::WelchOf(noise, kRate, settings, 65536);
            ASSERT_EQ(spectrum.averages, 1000);
            std::vector<double> density;
            SpectrumValues(spectrum, SpectrumUnit::VoltsPerRootHz, density);
            double meanPower = 0.0;
            for (size_t k = 1; k + 1 < density.size(); ++k)
                meanPower += density[k] * density[k];
            meanPower /= static_cast<double>(density.size() - 2);
            EXPECT_NEAR(10.0 * std::log10(meanPower / (160e-9 * 160e-9)), 0.0, 0.1);
        }
    }
}

} // namespace
} // namespace korvex
