// SPDX-License-Identifier: GPL-3.0-or-later
// Densities of Welch's method against scipy.signal.welch on the same samples with the same
// window arrays (data/welch_reference.txt, made by make_welch_fixture.py).
#include "SpectrumTestSignals.h"

#include "spectrum/SpectrumUnits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace korvex {
namespace {

// Each reference density was computed from exactly this rate and length, so changing either one
// separates the signal from the stored lines.
constexpr double kSampleRate = 31250.0;
constexpr int32_t kSamples = 6000;

// The fixture script's signal: a 64-bit linear congruential generator and two sines.
std::vector<double> WelchTestSignal()
{
    constexpr double kTwoPi = 6.283185307179586476925286766559;
    // A fixed seed makes every run produce the same samples. Changing the seed, the multiplier or
    // the increment would no longer match the reference densities.
    uint64_t state = 12345;
    std::vector<double> values;
    for (int32_t i = 0; i < kSamples; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Shifting right by 11 keeps the top 53 bits, and the scale maps them into [0, 1).
        // Subtracting 0.5 centres the value, so the 0.1 * uniform term spans ±0.05.
        const double uniform = static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0) - 0.5;
        // The frequencies are in cycles per sample, so 0.21 at 31250 Hz is about 6562 Hz. The
        // 0.001 term adds a small constant offset.
        values.push_back(0.001 + 0.5 * std::sin(kTwoPi * 0.01234567 * i) +
                         0.2 * std::cos(kTwoPi * 0.21 * i) + 0.1 * uniform);
    }
    return values;
}

struct ReferenceCase
{
    std::string window;
    int32_t segmentLength = 0;
    int32_t overlapSamples = 0;
    std::vector<double> density; // V²/Hz
};

// A line beginning "case " opens a case read as window, segment length and overlap in samples.
// Each later line that is not blank and does not start with '#' is one density appended to the
// newest case. Values before any case line are dropped. A missing file yields no cases, which the
// size assertion then reports.
std::vector<ReferenceCase> ReadReference()
{
    std::ifstream file(KORVEX_WELCH_REFERENCE);
    std::vector<ReferenceCase> cases;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // rfind starting at position 0 only matches at the start, so this is a prefix test.
        if (line.rfind("case ", 0) == 0) {
            std::istringstream words(line.substr(5));
            ReferenceCase next;
            words >> next.window >> next.segmentLength >> next.overlapSamples;
            cases.push_back(next);
        } else if (!cases.empty()) {
            // std::stod throws on a line that is not a number, which fails the test with an
            // exception.
            cases.back().density.push_back(std::stod(line));
        }
    }
    return cases;
}

// The fixture gives the overlap in samples, but the settings take a percent. This tries each entry
// of kOverlapPercents until its sample count matches, so 171 samples of 256 gives 67. It returns
// -1 when no entry matches.
int32_t OverlapPercentFor(int32_t segmentLength, int32_t overlapSamples)
{
    for (int32_t percent : kOverlapPercents) {
        if (OverlapSamples(segmentLength, percent) == overlapSamples)
            return percent;
    }
    return -1;
}

TEST(WelchReference, DensityMatchesScipyOnEveryLine)
{
    const std::vector<ReferenceCase> cases = ReadReference();
    ASSERT_EQ(cases.size(), 9u) << "fixture " << KORVEX_WELCH_REFERENCE;
    const std::vector<double> signal = WelchTestSignal();
    for (const ReferenceCase& reference : cases) {
        SCOPED_TRACE(reference.window + " " + std::to_string(reference.segmentLength) + " " +
                     std::to_string(reference.overlapSamples));
        WelchSettings settings;
        ASSERT_TRUE(ParseSpectralWindow(reference.window, settings.window));
        settings.segmentLength = reference.segmentLength;
        settings.overlapPercent =
            OverlapPercentFor(reference.segmentLength, reference.overlapSamples);
        ASSERT_NE(settings.overlapPercent, -1);
        // Blocks of an odd size, so segments straddle blocks.
        const AveragedSpectrum spectrum = test::WelchOf(signal, kSampleRate, settings, 333);
        std::vector<double> density;
        // Values come back in V/√Hz, so squaring them below gives V²/Hz, the unit of the
        // reference.
        SpectrumValues(spectrum, SpectrumUnit::VoltsPerRootHz, density);
        ASSERT_EQ(density.size(), reference.density.size());
        const double largest =
            *std::max_element(reference.density.begin(), reference.density.end());
        for (size_t k = 0; k < density.size(); ++k) {
            const double ours = density[k] * density[k];
            const double theirs = reference.density[k];
            // DC holds only the rounding left by removing each segment's mean; it is compared
            // against the largest line instead of in decibels.
            if (theirs < 1e-20 * largest) {
                EXPECT_LT(ours, 1e-20 * largest) << "line " << k;
                continue;
            }
            // A 0.01 dB tolerance allows a ratio within about 0.23% of scipy's value.
            EXPECT_NEAR(10.0 * std::log10(ours / theirs), 0.0, 0.01) << "line " << k;
        }
    }
}

} // namespace
} // namespace korvex
