// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SpectrumScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvex {
namespace {

constexpr int32_t kBitmapWidth = 622; // a 624 x 187 box less its frame
constexpr int32_t kBitmapHeight = 185;

TEST(SpectrumAxes, DefaultSettingsGiveALogarithmicAxisFromTenthHertzAndEightDivisions)
{
    // Default settings give a logarithmic axis from 0.1 Hz to 16 kHz, and an 80 dB span from 0
    // down to -80 in eight divisions; both axes must report themselves valid.
    const SpectrumAxes axes = SpectrumAxesOf(AnalysisSettings{});
    EXPECT_TRUE(axes.logarithmic);
    EXPECT_FLOAT_EQ(axes.fS, 0.1f);
    EXPECT_FLOAT_EQ(axes.fE, 16000.0f);
    EXPECT_EQ(axes.divisions, 8);
    EXPECT_EQ(axes.top, 0.0f);
    EXPECT_EQ(axes.floor, -80.0f);
    EXPECT_TRUE(axes.frequencyAxisValid());
    EXPECT_TRUE(axes.decibelAxisValid());
}

TEST(SpectrumAxes, TopFollowsTheScaleOnlyOnTheAbsoluteAxis)
{
    AnalysisSettings s;
    s.index_dB_max = 0;
    s.index_dB_min = 4;
    // With index_dB_max 0 and index_dB_min 4 the absolute axis runs from +20 down to -20.
    EXPECT_EQ(SpectrumAxesOf(s).top, 20.0f);
    EXPECT_EQ(SpectrumAxesOf(s).floor, -20.0f);
    // On the relative scale the top stays at 0 dB whatever index_dB_max holds.
    s.fAbsoGraph = 0;
    EXPECT_EQ(SpectrumAxesOf(s).top, 0.0f);
}

TEST(SpectrumAxes, DegenerateSettingsAreRecognised)
{
    struct Case
    {
        const char* what;
        int32_t freqS, freqE, dbMax, dbMin;
        uint8_t log;
        bool frequencyValid, decibelValid;
    };
    // Each case breaks one axis at most. Equal ends fail only on the logarithmic axis, which has
    // no span to divide, while the linear axis still runs from zero. Indexes below 0 or above 16
    // fail on either axis, and a bottom at or above the top leaves no decibel span.
    const Case cases[] = {
        {"equal logarithmic ends", 9, 9, 2, 10, 1, false, true},
        {"equal ends on the linear axis", 9, 9, 2, 10, 0, true, true},
        {"start outside the scale", -1, 16, 2, 10, 1, false, true},
        {"end outside the scale", 0, 17, 2, 10, 0, false, true},
        {"bottom equal to top", 0, 16, 5, 5, 1, true, false},
        {"bottom above top", 0, 16, 9, 4, 1, true, false},
    };
    for (const Case& c : cases) {
        AnalysisSettings s;
        s.index_FreqS = c.freqS;
        s.index_FreqE = c.freqE;
        s.index_dB_max = c.dbMax;
        s.index_dB_min = c.dbMin;
        s.fLogGraph = c.log;
        const SpectrumAxes axes = SpectrumAxesOf(s);
        EXPECT_EQ(axes.frequencyAxisValid(), c.frequencyValid) << c.what;
        EXPECT_EQ(axes.decibelAxisValid(), c.decibelValid) << c.what;
        // A mapping can draw only when both axes are valid, so it must agree with the conjunction
        // in every case.
        EXPECT_EQ(SpectrumMapping(axes, kBitmapWidth, kBitmapHeight).canDraw(),
                  c.frequencyValid && c.decibelValid)
            << c.what;
    }
}

TEST(SpectrumMapping, LogarithmicAxisPutsTheDecadesWhereTheLogarithmSays)
{
    const SpectrumMapping mapping(SpectrumAxesOf(AnalysisSettings{}), kBitmapWidth, kBitmapHeight);
    // trunc(622 * (log10 f + 1) / log10(160000)): 119.52, 239.04, 358.56, 478.08, 597.60.
    EXPECT_EQ(mapping.xOf(0.1f), 0);
    EXPECT_EQ(mapping.xOf(1.0f), 119);
    EXPECT_EQ(mapping.xOf(10.0f), 239);
    EXPECT_EQ(mapping.xOf(100.0f), 358);
    EXPECT_EQ(mapping.xOf(1000.0f), 478);
    EXPECT_EQ(mapping.xOf(10000.0f), 597);
    // Left of the axis start the position is negative, truncated toward zero.
    EXPECT_EQ(mapping.xOf(0.09f), -5); // -5.49
}

TEST(SpectrumMapping, LinearAxisRunsFromZeroToTheEnd)
{
    AnalysisSettings s;
    s.fLogGraph = 0;
    // On the linear axis x = trunc(622 * f / 16000), with 0 Hz on the left edge whatever the start
    // setting.
    const SpectrumMapping mapping(SpectrumAxesOf(s), kBitmapWidth, kBitmapHeight);
    EXPECT_EQ(mapping.xOf(0.0f), 0);
    EXPECT_EQ(mapping.xOf(2000.0f), 77); // 77.75
    EXPECT_EQ(mapping.xOf(8000.0f), 311);
    EXPECT_EQ(mapping.xOf(16000.0f), 622); // the end lies just right of the bitmap
}

TEST(SpectrumMapping, DecibelsRunFromTopOnTheUpperEdgeToFloorJustBelowTheBitmap)
{
    // y = trunc(185 * (top - dB) / 80) with top 0 and floor -80; for example -40 gives 92.5, which
    // becomes row 92.
    const SpectrumMapping mapping(SpectrumAxesOf(AnalysisSettings{}), kBitmapWidth, kBitmapHeight);
    EXPECT_EQ(mapping.yOf(0.0f), 0);
    EXPECT_EQ(mapping.yOf(-10.0f), 23);  // 23.125
    EXPECT_EQ(mapping.yOf(-40.0f), 92);  // 92.5
    EXPECT_EQ(mapping.yOf(-80.0f), 185); // Floor: the row below the last one
    EXPECT_EQ(mapping.yOf(5.0f), -11);   // above the top: -11.56, toward zero
}

TEST(BinAtX, MapsClickPositionsOnBothAxes)
{
    AnalysisSettings s;
    const float df = 0.125f;
    // f = 10^(-1 + x * 5.20412 / 624); bin = trunc(f / df).
    EXPECT_EQ(BinAtX(s, 624, 0, df), 0);        // 0.1 Hz
    EXPECT_EQ(BinAtX(s, 624, 100, df), 5);      // 0.682 Hz
    EXPECT_EQ(BinAtX(s, 624, 250, df), 97);     // 12.16 Hz
    EXPECT_EQ(BinAtX(s, 624, 313, df), 326);    // 40.78 Hz
    EXPECT_EQ(BinAtX(s, 624, 623, df), 125565); // 15695.7 Hz
    // On the linear axis f = 16000 * x / 624, so x 100 gives 2564.1 Hz, and 2564.1 / 0.125 =
    // 20512.8 truncates to bin 20512.
    s.fLogGraph = 0;
    EXPECT_EQ(BinAtX(s, 624, 100, df), 20512); // 2564.1 Hz
    EXPECT_EQ(BinAtX(s, 624, 0, df), 0);
}

TEST(BinAtX, AnAxisItCannotMapGivesMinusOne)
{
    AnalysisSettings s;
    s.index_FreqS = 12;
    s.index_FreqE = 12;
    EXPECT_EQ(BinAtX(s, 624, 100, 0.125f), -1);
    s.fLogGraph = 0; // the linear axis does not use the start
    // With the end at index 12, x 312 is half of 624, and the 4000 bins of 0.125 Hz cover that
    // half-way frequency of 500 Hz.
    EXPECT_EQ(BinAtX(s, 624, 312, 0.125f), 4000);
    // A zero bitmap width, and a bin width that is zero, negative or NaN, all give -1 instead of a
    // bin.
    EXPECT_EQ(BinAtX(AnalysisSettings{}, 0, 100, 0.125f), -1);
    EXPECT_EQ(BinAtX(AnalysisSettings{}, 624, 100, 0.0f), -1);
    EXPECT_EQ(BinAtX(AnalysisSettings{}, 624, 100, -1.0f), -1);
    EXPECT_EQ(BinAtX(AnalysisSettings{}, 624, 100, std::nanf("")), -1);
}

} // namespace
} // namespace korvex
