// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis pass's results pinned bit for bit. The display spectrum's single-precision
// arithmetic is part of what Korvex shows and writes into its FFT files, so any change to the
// transform, the tables or the window must leave every bit of every line as it was. Each case
// is reduced to a 64-bit FNV-1a hash of the output's bit patterns; the hashes were taken once
// from the straightforward pass (window, then the transform, then the amplitudes) and must
// never change.
#include "analysis/RealTransform.h"
#include "analysis/SpectrumAnalysis.h"
#include "analysis/TmyFFT.h"
#include "core/MeasureState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korvex {
namespace {

uint64_t Fnv1a(const float* values, int32_t count)
{
    uint64_t hash = 14695981039346656037u;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xFFu;
            hash *= 1099511628211u;
        }
    }
    return hash;
}

// Tones, a DC level, noise and a few outliers, so that every rounding step of the pass has
// values of many magnitudes to work on.
std::vector<float> Record(int32_t n)
{
    std::vector<float> volts(n);
    uint32_t noise = 2463534242u;
    for (int32_t i = 0; i < n; ++i) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        const double t = static_cast<double>(i) / n;
        double v = 0.37 + 1.9 * std::sin(2.0 * M_PI * 3.25 * t) +
                   0.02 * std::sin(2.0 * M_PI * (n / 7) * t + 0.3) +
                   3e-5 * (static_cast<double>(noise >> 8) / 16777216.0 - 0.5);
        if (noise % 997 == 0)
            v *= -1000.0;
        volts[i] = static_cast<float>(v);
    }
    return volts;
}

struct PassCase
{
    int32_t n;
    int32_t window; // whichWindowFunc
    int32_t dcCut;
    int32_t adjust;
    uint64_t hash;
};

const PassCase kPasses[] = {
#include "PinnedSpectraTable.inc"
};

// Set KORVEX_PRINT_PINNED=1 to print the table for the present code (only ever to add cases).
bool PrintingTable()
{
    return std::getenv("KORVEX_PRINT_PINNED") != nullptr;
}

TEST(PinnedSpectra, EveryOptionAndLengthKeepsEveryBit)
{
    TMeasureState state;
    TmyFFT fft(state.settings);
    for (const PassCase& c : kPasses) {
        const std::vector<float> volts = Record(c.n);
        std::copy(volts.begin(), volts.end(), state.data.volts);
        state.data.ad_dnum = c.n;
        state.settings.whichWindowFunc = c.window;
        state.settings.fDCCut_FFT = c.dcCut;
        state.settings.fWinFuncAdjust = c.adjust;
        RunSpectrumAnalysis(fft, state.settings, state.scratch(), state.data);
        const uint64_t hash = Fnv1a(state.data.spectrum, c.n / 2);
        if (PrintingTable())
            std::printf("{%d, %d, %d, %d, 0x%016llxu},\n", c.n, c.window, c.dcCut, c.adjust,
                        static_cast<unsigned long long>(hash));
        else
            EXPECT_EQ(hash, c.hash) << "n = " << c.n << ", window " << c.window << ", DC cut "
                                    << c.dcCut << ", correction " << c.adjust;
    }
}

struct TransformCase
{
    int32_t n;
    uint64_t hash;
};

const TransformCase kTransforms[] = {
#include "PinnedTransformsTable.inc"
};

// The in-place transform on its own (bit reversal in place, then the stages).
TEST(PinnedSpectra, TheInPlaceTransformKeepsEveryBit)
{
    TMeasureState state;
    TmyFFT fft(state.settings);
    const AnalysisScratch scratch = state.scratch();
    for (const TransformCase& c : kTransforms) {
        std::vector<float> data = Record(c.n);
        ASSERT_TRUE(fft.RealFFT(c.n, kForward, data.data(), scratch.indexWork, scratch.tableArea));
        const uint64_t hash = Fnv1a(data.data(), c.n);
        if (PrintingTable())
            std::printf("{%d, 0x%016llxu},\n", c.n, static_cast<unsigned long long>(hash));
        else
            EXPECT_EQ(hash, c.hash) << "n = " << c.n;
    }
}

} // namespace
} // namespace korvex
