// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferenceTransforms.h"
#include "support/RecordingPrompt.h"

#include "analysis/SpectrumAnalysis.h"
#include "analysis/SpectrumStats.h"
#include "analysis/TmyFFT.h"
#include "core/MeasureState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace korvex {
namespace {

constexpr double kEpsilon = std::numeric_limits<float>::epsilon();
constexpr double kRootHalf = 0.70710678118654752;
constexpr float kUntouched = -9.0f;

// What the pass reads off a bin-centred sine of amplitude 1 per window: the mean weight.
double MeanWeight(int32_t whichWindowFunc, int32_t n)
{
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i)
        sum += test::ReferenceWeight(whichWindowFunc, i, n);
    return sum / n;
}

class SpectrumAnalysisTest : public ::testing::Test
{
protected:
    void load(const std::vector<float>& volts)
    {
        std::copy(volts.begin(), volts.end(), state.data.volts);
        state.data.ad_dnum = static_cast<int32_t>(volts.size());
    }

    void load(int32_t n, double (*sample)(int32_t i, int32_t n))
    {
        std::vector<float> volts(n);
        for (int32_t i = 0; i < n; ++i)
            volts[i] = static_cast<float>(sample(i, n));
        load(volts);
    }

    void options(bool dcCut, int32_t window, bool correct)
    {
        state.settings.fDCCut_FFT = dcCut ? 1 : 0;
        state.settings.whichWindowFunc = window;
        state.settings.fWinFuncAdjust = correct ? 1 : 0;
    }

    void analyse() { RunSpectrumAnalysis(fft, state.settings, state.scratch(), state.data); }

    std::vector<float> spectrum() const
    {
        return {state.data.spectrum, state.data.spectrum + state.data.ad_dnum / 2};
    }

    void spoilSpectrum() { std::fill_n(state.data.spectrum, kSpectrumCapacity, kUntouched); }

    bool spectrumUntouched() const
    {
        return std::all_of(state.data.spectrum, state.data.spectrum + kSpectrumCapacity,
                           [](float a) { return a == kUntouched; });
    }

    TMeasureState state;
    TmyFFT fft{state.settings};
};

double SineOnBin100(int32_t i, int32_t n)
{
    return std::sin(2.0 * M_PI * 100.0 * i / n);
}

// A sine of 1 V peak centred on bin 100 of 1024 samples reads 0.7071 V RMS, lowered by the
// window's mean weight (0.5 Hanning, 0.54 Hamming) unless the correction is on.
TEST_F(SpectrumAnalysisTest, BinCentredSine)
{
    struct Case
    {
        int32_t window;
        bool correct;
        double factor; // reading / 0.7071 beyond the mean weight
    };
    const Case cases[] = {
        {0, false, 1.0}, {0, true, 1.0},         {1, false, 1.0}, {1, true, 1.632993162},
        {2, false, 1.0}, {2, true, 1.586302721}, {3, false, 1.0}, {3, true, 2.228422982},
    };
    load(1024, SineOnBin100);
    for (const Case& c : cases) {
        options(true, c.window, c.correct);
        analyse();
        const std::vector<float> a = spectrum();
        const double expected = kRootHalf * MeanWeight(c.window, 1024) * c.factor;
        EXPECT_NEAR(a[100], expected, 4 * kEpsilon) << "window " << c.window << ", " << c.correct;
        const SpectrumPeak peak = LargestPeak(a.data(), 512);
        EXPECT_EQ(peak.bin, 100) << "window " << c.window;
    }
    options(true, 1, false);
    analyse();
    EXPECT_NEAR(spectrum()[100], 0.35355339, 4 * kEpsilon);
    options(true, 1, true);
    analyse();
    EXPECT_NEAR(spectrum()[100], 0.57735027, 4 * kEpsilon);
}

TEST_F(SpectrumAnalysisTest, BinCentredSineWithoutWindowIsOneLine)
{
    load(1024, SineOnBin100);
    options(true, 0, false);
    analyse();
    const std::vector<float> a = spectrum();
    EXPECT_NEAR(a[100], kRootHalf, 4 * kEpsilon);
    for (int32_t k = 0; k < 512; ++k) {
        if (k != 100) {
            ASSERT_LT(a[k], 1e-6f) << "k = " << k;
        }
    }
    EXPECT_NEAR(SpectrumRms(a.data(), 512), kRootHalf, 1e-6);
}

// A rectangular window never corrects, whatever the flag says.
TEST_F(SpectrumAnalysisTest, RectangularWindowIgnoresTheCorrectionFlag)
{
    load(4096, SineOnBin100);
    options(true, 0, false);
    analyse();
    const std::vector<float> plain = spectrum();
    options(true, 0, true);
    analyse();
    EXPECT_EQ(spectrum(), plain);
}

// A settings file can carry a window index the dialog never offers: it is rectangular.
TEST_F(SpectrumAnalysisTest, UnknownWindowIndexIsRectangular)
{
    load(2048, SineOnBin100);
    options(false, 0, false);
    analyse();
    const std::vector<float> rectangular = spectrum();
    for (int32_t window : {-1, 4, 99}) {
        for (bool correct : {false, true}) {
            options(false, window, correct);
            analyse();
            EXPECT_EQ(spectrum(), rectangular) << "window " << window << ", " << correct;
        }
    }
}

TEST_F(SpectrumAnalysisTest, ConstantInput)
{
    load(1024, [](int32_t, int32_t) { return -0.3; });
    options(true, 1, false);
    analyse();
    std::vector<float> a = spectrum();
    EXPECT_LT(*std::max_element(a.begin(), a.end()), 1e-6f);
    EXPECT_LT(SpectrumRms(a.data(), 512), 1e-6f);

    options(false, 0, false);
    analyse();
    a = spectrum();
    EXPECT_NEAR(a[0], 0.3, 4 * kEpsilon);
    EXPECT_LT(*std::max_element(a.begin() + 1, a.end()), 1e-6f);
}

// The n/2 term is not kept: alternating samples leave every line at zero.
TEST_F(SpectrumAnalysisTest, AlternatingComponentContributesNothing)
{
    load(1024, [](int32_t i, int32_t) { return i % 2 ? -0.5 : 0.5; });
    for (bool dcCut : {false, true}) {
        options(dcCut, 0, false);
        analyse();
        const std::vector<float> a = spectrum();
        EXPECT_LT(*std::max_element(a.begin(), a.end()), 1e-6f) << dcCut;
        EXPECT_LT(SpectrumRms(a.data(), 512), 1e-6f) << dcCut;
    }
}

// Rectangular window, mean kept: the mean square of the samples is A[0]², plus the squares
// of lines 1 .. n/2-1, plus the n/2 term (which the spectrum leaves out).
TEST_F(SpectrumAnalysisTest, ParsevalForTheRectangularWindow)
{
    for (int32_t n : {1024, 262144}) {
        std::mt19937 generator(n);
        std::normal_distribution<float> gauss(0.1f, 0.5f);
        std::vector<float> volts(n);
        for (float& v : volts)
            v = gauss(generator);
        load(volts);
        options(false, 0, false);
        analyse();
        double meanSquare = 0.0;
        double nyquist = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            const double v = volts[i];
            meanSquare += v * v / n;
            nyquist += (i % 2 ? -v : v) / n;
        }
        const std::vector<float> a = spectrum();
        const double rms = SpectrumRms(a.data(), n / 2);
        const double dc = a[0];
        EXPECT_NEAR(dc * dc + rms * rms + nyquist * nyquist, meanSquare, 1e-5 * meanSquare)
            << "n = " << n;
    }
}

// Every window and option at every data count, against the independent double-precision
// pass. The single-precision error is a floor set by the spectrum's largest line, so the
// bound is a few ulps of that line plus a few ulps of the line itself.
TEST_F(SpectrumAnalysisTest, EveryOptionMatchesTheReference)
{
    const double corrections[] = {1.0, 1.632993162, 1.586302721, 2.228422982};
    for (int32_t n = 1024; n <= 262144; n *= 2) {
        std::mt19937 generator(n);
        std::uniform_real_distribution<double> noise(-1e-3, 1e-3);
        std::vector<float> volts(n);
        for (int32_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / n;
            volts[i] =
                static_cast<float>(0.3 + 0.8 * std::sin(2.0 * M_PI * 0.0979 * n * t) +
                                   0.01 * std::sin(2.0 * M_PI * (n / 8) * t) + noise(generator));
        }
        load(volts);
        for (int32_t window = 0; window <= 3; ++window) {
            const std::vector<double> weights = test::ReferenceWindow(window, n);
            for (bool dcCut : {false, true}) {
                const std::vector<double> reference =
                    test::ReferenceSpectrum(volts, dcCut, weights);
                for (bool correct : {false, true}) {
                    options(dcCut, window, correct);
                    analyse();
                    const std::vector<float> a = spectrum();
                    const double factor = correct ? corrections[window] : 1.0;
                    const double largest =
                        factor * *std::max_element(reference.begin(), reference.end());
                    for (int32_t k = 0; k < n / 2; ++k) {
                        const double expected = reference[k] * factor;
                        ASSERT_NEAR(a[k], expected, 4 * kEpsilon * (expected + largest))
                            << "n = " << n << ", DC cut " << dcCut << ", window " << window
                            << ", correction " << correct << ", k = " << k;
                    }
                }
            }
        }
    }
}

// The waveform graph shows the samples as measured; the pass works on copies.
TEST_F(SpectrumAnalysisTest, RecordKeepsItsSamplesCountAndResolution)
{
    load(4096, [](int32_t i, int32_t n) { return 0.2 + SineOnBin100(i, n); });
    state.data.deltaF = 0.25f;
    const std::vector<float> before(state.data.volts, state.data.volts + 4096);
    for (bool dcCut : {false, true}) {
        for (int32_t window = 0; window <= 3; ++window) {
            for (bool correct : {false, true}) {
                options(dcCut, window, correct);
                analyse();
                ASSERT_EQ(std::memcmp(state.data.volts, before.data(), sizeof(float) * 4096), 0);
                ASSERT_EQ(state.data.ad_dnum, 4096);
                ASSERT_EQ(state.data.deltaF, 0.25f);
            }
        }
    }
}

// Both records share the scratch buffers and the kept tables; neither pass disturbs the other.
// Preparing ahead of a measurement (tables of its count, cleared volts and spectrum) changes
// no result, whatever the scratch held before; a count the pass cannot take is left alone.
TEST_F(SpectrumAnalysisTest, PreparingAheadChangesNoResult)
{
    options(true, 3, true);
    load(4096, SineOnBin100);
    analyse();
    const std::vector<float> expected = spectrum();
    const std::vector<float> volts(state.data.volts, state.data.volts + 4096);

    load(1024, SineOnBin100); // the scratch now holds another count's tables
    analyse();
    PrepareSpectrumAnalysis(fft, state.settings, state.scratch(), state.data, 4096);
    EXPECT_EQ(state.scratch().indexWork[0], 1024);
    EXPECT_TRUE(
        std::all_of(state.data.volts, state.data.volts + 4096, [](float v) { return v == 0.0f; }));
    load(volts);
    analyse();
    EXPECT_EQ(spectrum(), expected);

    spoilSpectrum();
    PrepareSpectrumAnalysis(fft, state.settings, state.scratch(), state.data, 1000);
    EXPECT_TRUE(spectrumUntouched());
}

TEST_F(SpectrumAnalysisTest, MeasurementAndReferenceShareTheScratch)
{
    load(262144, SineOnBin100);
    analyse();
    const std::vector<float> first = spectrum();
    std::vector<float> refVolts(1024);
    for (int32_t i = 0; i < 1024; ++i)
        refVolts[i] = static_cast<float>(SineOnBin100(i, 1024));
    std::copy(refVolts.begin(), refVolts.end(), state.ref.volts);
    state.ref.ad_dnum = 1024;
    RunSpectrumAnalysis(fft, state.settings, state.scratch(), state.ref);
    analyse();
    EXPECT_EQ(spectrum(), first);
    EXPECT_NEAR(state.ref.spectrum[100], 0.35355339, 4 * kEpsilon);
}

TEST_F(SpectrumAnalysisTest, EmptyRecordMeetsTheDivisionGuard)
{
    test::RecordingPrompt prompt;
    spoilSpectrum();
    state.data.ad_dnum = 0;
    options(false, 1, false);
    analyse();
    EXPECT_TRUE(prompt.shown().empty());
    options(true, 1, false);
    analyse();
    ASSERT_EQ(prompt.texts(), QStringList{QStringLiteral("ゼロ除算：TmyFFT::DCCut")});
    EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("myFFT"));
    EXPECT_TRUE(spectrumUntouched());
}

// Counts the unit and the data files never give are refused without touching anything.
TEST_F(SpectrumAnalysisTest, UnsupportedCountsLeaveTheSpectrum)
{
    test::RecordingPrompt prompt;
    spoilSpectrum();
    for (int32_t count : {-8, 3, 1000, 262143, 270001, 524288}) {
        state.data.ad_dnum = count;
        analyse();
        EXPECT_TRUE(spectrumUntouched()) << count;
    }
    EXPECT_TRUE(prompt.shown().empty());
}

} // namespace
} // namespace korvex
