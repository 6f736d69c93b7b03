// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferenceTransforms.h"
#include "support/RecordingPrompt.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/TmyFFT.h"
#include "analysis/WindowFactors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace korvex {
namespace {

constexpr double kEpsilon = std::numeric_limits<float>::epsilon();

using WindowOperation = void (TmyFFT::*)(int32_t, const float*, uint8_t, float*) const;

struct WindowCase
{
    const char* name;
    WindowOperation apply;
    int32_t index; // whichWindowFunc
    float correction;
};

const WindowCase kWindows[] = {
    {"Hanning", &TmyFFT::HanningWindow, 1, 1.632993162f},
    {"Hamming", &TmyFFT::HammingWindow, 2, 1.586302721f},
    {"flat top", &TmyFFT::FlatTopWindow, 3, 2.228422982f},
};

std::vector<float> RandomSamples(int32_t n, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-2.0f, 2.0f);
    std::vector<float> x(n);
    for (float& v : x)
        v = uniform(generator);
    return x;
}

class TmyFFTTest : public ::testing::Test
{
protected:
    std::vector<float> windowed(const WindowCase& window, const std::vector<float>& input,
                                uint8_t adjust) const
    {
        std::vector<float> output(input.size());
        (fft.*window.apply)(static_cast<int32_t>(input.size()), input.data(), adjust,
                            output.data());
        return output;
    }

    std::vector<float> weights(const WindowCase& window, int32_t n) const
    {
        return windowed(window, std::vector<float>(n, 1.0f), 0);
    }

    AnalysisSettings settings;
    TmyFFT fft{settings};
};

TEST_F(TmyFFTTest, WindowWeightsFollowTheirFormulas)
{
    for (const WindowCase& window : kWindows) {
        for (int32_t n : {8, 1024, 262144}) {
            const std::vector<float> w = weights(window, n);
            for (int32_t i = 0; i < n; ++i) {
                ASSERT_NEAR(w[i], test::ReferenceWeight(window.index, i, n), 4 * kEpsilon)
                    << window.name << ", n = " << n << ", i = " << i;
            }
        }
    }
}

TEST_F(TmyFFTTest, WindowsAreSymmetricAndFinite)
{
    for (const WindowCase& window : kWindows) {
        for (int32_t n : {8, 1024, 262144}) {
            const std::vector<float> w = weights(window, n);
            for (int32_t i = 0; i < n; ++i) {
                ASSERT_TRUE(std::isfinite(w[i])) << window.name << ", n = " << n << ", i = " << i;
                ASSERT_NEAR(w[i], w[n - 1 - i], 2 * kEpsilon) << window.name << ", i = " << i;
            }
        }
    }
}

// At the two middle samples the flat top's b is ±0.5/n: the sinc quotient there is finite,
// the same on both sides and just below the window's top of 1. An odd count, which the
// program never uses, puts b = 0 on its middle sample, where the quotient takes its limit 1.
TEST_F(TmyFFTTest, FlatTopMiddleSamples)
{
    for (int32_t n : {1024, 262144}) {
        const std::vector<float> w = weights(kWindows[2], n);
        EXPECT_EQ(w[n / 2 - 1], w[n / 2]);
        EXPECT_LE(w[n / 2], 1.0f);
        EXPECT_GT(w[n / 2], 0.99999f);
    }
    const std::vector<float> odd = weights(kWindows[2], 9);
    EXPECT_EQ(odd[4], 1.0f);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_NEAR(odd[i], i == 4 ? 1.0 : test::ReferenceWeight(3, i, 9), 4 * kEpsilon);
}

// Each correction is, to single precision, the reciprocal of the window's RMS value.
TEST_F(TmyFFTTest, CorrectionsAreTheReciprocalRms)
{
    const int32_t n = 262144;
    for (const WindowCase& window : kWindows) {
        double sumOfSquares = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            const double w = test::ReferenceWeight(window.index, i, n);
            sumOfSquares += w * w;
        }
        EXPECT_NEAR(window.correction, 1.0 / std::sqrt(sumOfSquares / n),
                    4e-7 * static_cast<double>(window.correction))
            << window.name;
    }
}

// The correction multiplies the windowed sample, and only a flag of exactly 1 asks for it.
TEST_F(TmyFFTTest, CorrectionMultipliesTheWindowedSample)
{
    const std::vector<float> x = RandomSamples(4096, 11);
    for (const WindowCase& window : kWindows) {
        const std::vector<float> plain = windowed(window, x, 0);
        const std::vector<float> corrected = windowed(window, x, 1);
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_EQ(corrected[i], plain[i] * window.correction) << window.name << ", i = " << i;
        EXPECT_EQ(windowed(window, x, 2), plain) << window.name;
    }
}

// Window factors are kept between calls. Whatever window and count came before, the output
// must be bit for bit what a fresh engine gives.
TEST_F(TmyFFTTest, KeptWindowFactorsGiveBitIdenticalResults)
{
    struct Call
    {
        int32_t window;
        int32_t n;
    };
    const Call calls[] = {{0, 1024},   {0, 1024},   {1, 1024}, {0, 4096}, {2, 4096}, {2, 4096},
                          {0, 262144}, {2, 262144}, {2, 1024}, {1, 8},    {0, 1024}};
    for (const Call& call : calls) {
        const WindowCase& window = kWindows[call.window];
        const std::vector<float> x = RandomSamples(call.n, call.n + call.window);
        const std::vector<float> kept = windowed(window, x, 1);
        const TmyFFT fresh(settings);
        std::vector<float> rebuilt(x.size());
        (fresh.*window.apply)(call.n, x.data(), 1, rebuilt.data());
        ASSERT_EQ(std::memcmp(kept.data(), rebuilt.data(), sizeof(float) * x.size()), 0)
            << window.name << ", n = " << call.n;
    }
}

// A count beyond the largest data count is windowed piece by piece, with the same factors.
TEST_F(TmyFFTTest, WindowsLongerThanTheKeptFactors)
{
    const int32_t n = 262144 + 1001;
    const std::vector<float> x = RandomSamples(n, 3);
    const std::vector<float> hanning = windowed(kWindows[0], x, 0);
    const std::vector<float> flatTop = windowed(kWindows[2], x, 0);
    for (int32_t i = 0; i < n; ++i) {
        ASSERT_EQ(hanning[i], x[i] * HanningWeight(i, n)) << "i = " << i;
        const FlatTopFactors f = FlatTopFactorsAt(i, n);
        ASSERT_EQ(flatTop[i], f.sinc * (f.hamming * x[i])) << "i = " << i;
    }
}

TEST_F(TmyFFTTest, DCCutRemovesTheMean)
{
    const std::vector<float> x = {1.0f, 2.0f, 3.0f, 4.0f};
    std::vector<float> out(4);
    fft.DCCut(4, x.data(), out.data());
    EXPECT_EQ(out, (std::vector<float>{-1.5f, -0.5f, 0.5f, 1.5f}));
}

// The sum runs in double precision: in single precision 2^24 + 1 would round back to 2^24
// and the mean of these four samples would come out 0, not 0.5. A constant level (65536
// samples of 0.1 V) leaves exactly nothing; a single-precision sum drifts from it and left a
// false mean behind.
TEST_F(TmyFFTTest, DCCutSumsInDoublePrecision)
{
    const std::vector<float> x = {16777216.0f, 1.0f, 1.0f, -16777216.0f};
    std::vector<float> out(4);
    fft.DCCut(4, x.data(), out.data());
    EXPECT_EQ(out, (std::vector<float>{16777216.0f, 0.5f, 0.5f, -16777216.0f}));

    const std::vector<float> constant(65536, 0.1f);
    std::vector<float> removed(constant.size(), 1.0f);
    fft.DCCut(65536, constant.data(), removed.data());
    EXPECT_EQ(removed, std::vector<float>(constant.size(), 0.0f));
}

TEST_F(TmyFFTTest, DCCutOfNothingWarnsAndWritesNothing)
{
    test::RecordingPrompt prompt;
    std::vector<float> out(4, 7.0f);
    const float input[1] = {1.0f};
    fft.DCCut(0, input, out.data());
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].kind, QStringLiteral("message"));
    EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("myFFT"));
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("ゼロ除算：TmyFFT::DCCut"));
    EXPECT_EQ(prompt.shown()[0].icon, PromptIcon::Warning);
    EXPECT_EQ(out, std::vector<float>(4, 7.0f));
}

// Line 0 is the magnitude of the DC term; the n/2 term in data[1] is no line.
TEST_F(TmyFFTTest, AmplitudeSpectrum)
{
    const std::vector<float> packed = {-3.0f, 99.0f, 3.0f, 4.0f, 0.0f, -2.0f, -5.0f, 12.0f};
    std::vector<float> out(5, -1.0f);
    fft.AmplitudeSpectrum(8, packed.data(), out.data());
    EXPECT_EQ(out, (std::vector<float>{3.0f, 5.0f, 2.0f, 13.0f, -1.0f}));

    fft.AmplitudeSpectrum(1, packed.data(), out.data());
    EXPECT_EQ(out[0], 3.0f);
}

} // namespace
} // namespace korvex
