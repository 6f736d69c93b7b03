// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpectrumStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace korvex {
namespace {

TEST(SpectrumStats, RmsLeavesOutTheDcLine)
{
    const float spectrum[] = {5.0f, 3.0f, 0.0f, 4.0f};
    EXPECT_FLOAT_EQ(SpectrumRms(spectrum, 4), 5.0f);
}

TEST(SpectrumStats, LargestPeakPrefersTheLowestLineOnATie)
{
    const float spectrum[] = {9.0f, 1.0f, 3.0f, 2.0f, 3.0f};
    const SpectrumPeak peak = LargestPeak(spectrum, 5);
    EXPECT_EQ(peak.bin, 2);
    EXPECT_EQ(peak.amplitude, 3.0f);
}

TEST(SpectrumStats, LargestPeakOfSilenceIsLineOneAtZero)
{
    const float spectrum[] = {1.0f, 0.0f, 0.0f, 0.0f};
    const SpectrumPeak peak = LargestPeak(spectrum, 4);
    EXPECT_EQ(peak.bin, 1);
    EXPECT_EQ(peak.amplitude, 0.0f);
}

// The lowest line of the largest value wins wherever it lies against the scan's blocks, and
// NaN lines are passed over.
TEST(SpectrumStats, LargestPeakIsTheFirstLineOfTheLargestValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The sizes run from a two-line spectrum with a single usable line up to 131072 lines. A step
    // of lines / 7 moves the planted peak across the whole range.
    for (int32_t lines : {2, 3, 5, 8, 9, 131072}) {
        std::vector<float> spectrum(lines, 0.5f);
        spectrum[0] = 100.0f; // DC is never a peak
        for (int32_t first = 1; first < lines; first += std::max(1, lines / 7)) {
            std::fill(spectrum.begin() + 1, spectrum.end(), 0.5f);
            spectrum[first] = 2.0f;
            // A second 2.0 at the last line, when that line is not the peak itself, creates a tie
            // that the scan must settle toward the lower line.
            spectrum[lines - 1] = lines - 1 > first ? 2.0f : spectrum[lines - 1];
            spectrum[1] = first > 1 ? nan : spectrum[1];
            const SpectrumPeak peak = LargestPeak(spectrum.data(), lines);
            ASSERT_EQ(peak.bin, first) << lines;
            ASSERT_EQ(peak.amplitude, 2.0f) << lines;
        }
        std::fill(spectrum.begin() + 1, spectrum.end(), nan);
        EXPECT_EQ(LargestPeak(spectrum.data(), lines).bin, 1) << lines;
        EXPECT_EQ(LargestPeak(spectrum.data(), lines).amplitude, 0.0f) << lines;
    }
}

} // namespace
} // namespace korvex
