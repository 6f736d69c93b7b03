// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/AnalysisSettings.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(AnalysisSettings, DefaultsAreTheFirstStartSettings)
{
    AnalysisSettings s;
    AutoSaveSettings a;
    // Non-default values are set first, so the checks below show that GetDefaults overwrites these
    // fields rather than leaving constructor values.
    s.whichWindowFunc = 0;
    a.fSaveDataFile = 1;
    GetDefaults(s, a);
    EXPECT_EQ(s.DataCountMax, 262144);
    EXPECT_EQ(s.whichWindowFunc, 1); // Hanning
    EXPECT_EQ(s.fWinFuncAdjust, 0);
    EXPECT_EQ(s.fDCCut_FFT, 1);
    EXPECT_EQ(s.fLogGraph, 1);
    // The default indices are checked through the scale functions, with exact float equality.
    EXPECT_EQ(ScaleFrequency(s.index_FreqS), 0.1f);
    EXPECT_EQ(ScaleFrequency(s.index_FreqE), 16000.0f);
    EXPECT_EQ(s.fAbsoGraph, 1);
    EXPECT_EQ(ScaleDecibels(s.index_dB_max), 0);
    EXPECT_EQ(ScaleDecibels(s.index_dB_min), -80);
    EXPECT_EQ(s.fSig_Volt, 0);
    EXPECT_EQ(s.fDCCut_SigGraph, 0);
    EXPECT_EQ(s.PenColorGraph, 0x0000FF);
    EXPECT_EQ(s.PenColorMainAxis, 0x808080);
    EXPECT_EQ(s.PenColorSubAxis, 0xC0C0C0);
    EXPECT_EQ(s.PenColorRefGraph, 0x808080);
    EXPECT_EQ(a.fSaveDataFile, 0);
    EXPECT_TRUE(a.DataFileName.isEmpty());
}

TEST(AnalysisSettings, DbRangeCheck)
{
    AnalysisSettings s;
    s.fAbsoGraph = 1;
    // Sets both indices on the shared settings and asks IsValidDbRange about the pair.
    auto valid = [&s](int top, int bottom) {
        s.index_dB_max = top;
        s.index_dB_min = bottom;
        return IsValidDbRange(s);
    };
    // In absolute mode, (0,3) and (16,20) pass. A top of 17, equal indices, a bottom of 21 and the
    // pair (0,2) are refused.
    EXPECT_TRUE(valid(0, 3));
    EXPECT_TRUE(valid(16, 20));
    EXPECT_FALSE(valid(17, 20));
    EXPECT_FALSE(valid(5, 5));
    EXPECT_FALSE(valid(2, 21));
    EXPECT_FALSE(valid(0, 2));

    s.fAbsoGraph = 0; // relative: the top is always 0 dB
    // In relative mode, only a top index of 2 passes here, with bottoms 3 and 20; equal indices
    // are refused.
    EXPECT_TRUE(valid(2, 3));
    EXPECT_TRUE(valid(2, 20));
    EXPECT_FALSE(valid(1, 10));
    EXPECT_FALSE(valid(3, 10));
    EXPECT_FALSE(valid(2, 2));
}

TEST(AnalysisSettings, DataCounts)
{
    EXPECT_EQ(DataCountForItem(0), 1024);
    EXPECT_EQ(DataCountForItem(7), 131072);
    EXPECT_EQ(DataCountForItem(8), 262144);
    // An index of -1 and one past the list both give the largest count, 262144.
    EXPECT_EQ(DataCountForItem(-1), 262144); // none selected
    EXPECT_EQ(DataCountForItem(12), 262144);
    EXPECT_EQ(DataCountItemText(3), QStringLiteral("8192"));
    EXPECT_TRUE(IsSelectableDataCount(65536));
    EXPECT_FALSE(IsSelectableDataCount(1000));
    EXPECT_FALSE(IsSelectableDataCount(524288));
}

TEST(AnalysisSettings, ScaleTexts)
{
    // The item texts use full-width characters.
    EXPECT_EQ(FrequencyItemText(0), QStringLiteral("０．１Ｈｚ"));
    EXPECT_EQ(FrequencyItemText(16), QStringLiteral("１６ｋＨｚ"));
    EXPECT_EQ(DecibelItemText(2), QStringLiteral("　　０ｄＢ"));
    EXPECT_EQ(DecibelItemText(20), QStringLiteral("－１８０ｄＢ"));
    EXPECT_EQ(ScaleDecibels(20), -180);
}

} // namespace
} // namespace korvex
