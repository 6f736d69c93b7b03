// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpectrumStats.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace korvex
