// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphTestData.h"
#include "graphs/PeakCursor.h"
#include "graphs/PeakReadoutText.h"
#include "graphs/SpectrumDecibels.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

// Each unit covers values from 1 up to below 1000 of itself. The case 0.0009995 V stays in uVrms
// as 999.500, and zero falls to nVrms.
TEST(FormatAmplitude, ChoosesTheUnitAtEachBoundary)
{
    struct Case
    {
        float volts;
        const char* value;
        const char* unit;
    };
    const Case cases[] = {
        {12.5f, "12.500", "Vrms"},        {1.0f, "1.000", "Vrms"},
        {0.999f, "999.000", "mVrms"},     {0.001f, "1.000", "mVrms"},
        {0.0009995f, "999.500", "uVrms"}, {1.0e-6f, "1.000", "uVrms"},
        {5.0e-7f, "500.000", "nVrms"},    {0.0f, "0.000", "nVrms"},
    };
    for (const Case& c : cases) {
        const AmplitudeText text = FormatAmplitude(c.volts);
        EXPECT_EQ(text.value, QString::fromLatin1(c.value)) << c.volts;
        EXPECT_EQ(text.unit, QString::fromLatin1(c.unit)) << c.volts;
    }
}

TEST(FormatPeakReadout, GivesDecibelsWithTwoDecimalsAndTheBinFrequency)
{
    // Bin 3 x 0.5 Hz reads 1.500, -12.3456 dB rounds to -12.35, and 0.25 V reads in mVrms.
    const TPeakReadout readout = FormatPeakReadout(0.25f, -12.3456f, 3, 0.5f);
    EXPECT_EQ(readout.volt, QStringLiteral("250.000"));
    EXPECT_EQ(readout.unit, QStringLiteral("mVrms"));
    EXPECT_EQ(readout.dB, QStringLiteral("-12.35"));
    EXPECT_EQ(readout.hz, QStringLiteral("1.500"));
}

// 262144 samples at 31250 samples per second: k * deltaF rounded to single precision read
// 0.001 Hz below the FFT file on about one line in six (68.068 for 68.069, 188.827 for
// 188.828); the double product agrees with the file.
TEST(FormatPeakReadout, FrequencyIsTheDoubleProductAsInTheFftFile)
{
    // 31250 samples a second over 262144 samples make deltaF about 0.1192 Hz.
    const float deltaF = 1000.0f / (0.032f * 262144.0f);
    EXPECT_EQ(FormatPeakReadout(1.0f, 0.0f, 571, deltaF).hz, QStringLiteral("68.069"));
    EXPECT_EQ(FormatPeakReadout(1.0f, 0.0f, 1584, deltaF).hz, QStringLiteral("188.828"));
}

class LargestPeakReadoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        record.resize(64);
        record.data.deltaF = 2.0f;
        for (size_t k = 1; k < record.spectrum.size(); ++k)
            record.spectrum[k] = 0.01f;
    }
    test::Record record;
    AnalysisSettings settings;
};

TEST_F(LargestPeakReadoutTest, ReadsTheLargestLineInDbvOrRelativeToItself)
{
    // Bin 5 reads 10 Hz, and 20 log10(0.5) = -6.02 dBV.
    record.spectrum[5] = 0.5f;
    TPeakReadout readout = LargestPeakReadout(record.data, settings);
    EXPECT_EQ(readout.volt, QStringLiteral("500.000"));
    EXPECT_EQ(readout.unit, QStringLiteral("mVrms"));
    EXPECT_EQ(readout.dB, QStringLiteral("-6.02"));
    EXPECT_EQ(readout.hz, QStringLiteral("10.000"));
    settings.fAbsoGraph = 0;
    readout = LargestPeakReadout(record.data, settings);
    // Measured relative to the largest line, that line itself reads 0 dB.
    EXPECT_EQ(readout.dB, QStringLiteral("0.00"));
}

TEST_F(LargestPeakReadoutTest, LowestBinWinsATieAndTheLastLineCounts)
{
    record.spectrum[9] = 0.3f;
    record.spectrum[12] = 0.3f;
    // Bins 9 and 12 tie, and the readout gives bin 9 at 18 Hz.
    EXPECT_EQ(LargestPeakReadout(record.data, settings).hz, QStringLiteral("18.000"));
    record.spectrum[31] = 0.4f; // n - 1 = 31 is the last line searched
    EXPECT_EQ(LargestPeakReadout(record.data, settings).hz, QStringLiteral("62.000"));
    record.spectrum[32] = 9.0f; // beyond the spectrum: never read
    EXPECT_EQ(LargestPeakReadout(record.data, settings).hz, QStringLiteral("62.000"));
}

TEST_F(LargestPeakReadoutTest, WithoutAPositiveLineReadsLineOneAtTheFloor)
{
    std::fill(record.spectrum.begin(), record.spectrum.end(), 0.0f);
    TPeakReadout readout = LargestPeakReadout(record.data, settings);
    EXPECT_EQ(readout.volt, QStringLiteral("0.000"));
    EXPECT_EQ(readout.unit, QStringLiteral("nVrms"));
    EXPECT_EQ(readout.dB, QStringLiteral("-80.00"));
    EXPECT_EQ(readout.hz, QStringLiteral("2.000"));

    // A record that was never resized also reads zero volts at -80 dB.
    test::Record empty;
    readout = LargestPeakReadout(empty.data, settings);
    EXPECT_EQ(readout.volt, QStringLiteral("0.000"));
    EXPECT_EQ(readout.dB, QStringLiteral("-80.00"));
}

TEST(PeakCursor, StepsBetweenLineOneAndTheLastLine)
{
    float spectrum[8] = {9.0f, 0.1f, 0.2f, 0.7f, 0.3f, 0.1f, 0.1f, 0.1f};
    PeakCursor cursor;
    EXPECT_EQ(cursor.showLargest(spectrum, 8).bin, 3);
    EXPECT_EQ(cursor.cursorBin(), 3);
    // Each forward step moves exactly one line.
    for (int bin = 4; bin <= 7; ++bin) {
        EXPECT_TRUE(cursor.stepForward(8));
        EXPECT_EQ(cursor.cursorBin(), bin);
    }
    EXPECT_FALSE(cursor.stepForward(8)); // n - 1 = 7: the end
    EXPECT_EQ(cursor.cursorBin(), 7);
    for (int bin = 6; bin >= 1; --bin)
        EXPECT_TRUE(cursor.stepBack(8));
    EXPECT_EQ(cursor.cursorBin(), 1);
    EXPECT_FALSE(cursor.stepBack(8));
    EXPECT_EQ(cursor.cursorBin(), 1);
}

TEST(PeakCursor, ClicksOutsideTheLinesAreClampedAndUnmappableClicksIgnored)
{
    PeakCursor cursor;
    EXPECT_TRUE(cursor.moveTo(5, 8));
    EXPECT_EQ(cursor.cursorBin(), 5);
    EXPECT_TRUE(cursor.moveTo(0, 8));
    EXPECT_EQ(cursor.cursorBin(), 1);
    EXPECT_TRUE(cursor.moveTo(125565, 8));
    EXPECT_EQ(cursor.cursorBin(), 7);
    // -1 is refused, and the cursor stays where it was.
    EXPECT_FALSE(cursor.moveTo(-1, 8));
    EXPECT_EQ(cursor.cursorBin(), 7);
    EXPECT_FALSE(cursor.moveTo(3, 1)); // a spectrum without lines
    EXPECT_EQ(cursor.cursorBin(), 7);
}

TEST(PeakCursor, ACursorLeftBeyondAShorterSpectrumStaysInside)
{
    PeakCursor cursor;
    // Leaves the cursor at 100, beyond the 8-line spectrum used next.
    cursor.moveTo(100, 200);
    EXPECT_FALSE(cursor.stepForward(8));
    EXPECT_TRUE(cursor.stepBack(8));
    EXPECT_EQ(cursor.cursorBin(), 7);
    PeakCursor fresh; // before any peak was shown
    EXPECT_TRUE(fresh.stepForward(8));
    EXPECT_EQ(fresh.cursorBin(), 1);
}

TEST(PeakCursor, StepsTenLinesAndStopsAtTheEnds)
{
    PeakCursor cursor;
    cursor.moveTo(5, 30);
    EXPECT_TRUE(cursor.stepBy(10, 30));
    EXPECT_EQ(cursor.cursorBin(), 15);
    EXPECT_TRUE(cursor.stepBy(10, 30));
    EXPECT_EQ(cursor.cursorBin(), 25);
    EXPECT_TRUE(cursor.stepBy(10, 30)); // stops at n - 1
    EXPECT_EQ(cursor.cursorBin(), 29);
    EXPECT_FALSE(cursor.stepBy(10, 30));
    EXPECT_TRUE(cursor.stepBy(-100, 30));
    EXPECT_EQ(cursor.cursorBin(), 1);
    EXPECT_FALSE(cursor.stepBy(-10, 30));
    EXPECT_FALSE(cursor.stepBy(10, 1)); // a spectrum without lines
}

TEST(PeakCursor, StepsToTheNextPeakPastTheRippleOfTheFloor)
{
    // Line:             0     1     2     3     4     5     6     7     8     9    10    11
    float spectrum[] = {9.0f, 1.0f, 0.2f, 0.3f, 0.2f, 0.1f, 0.8f, 0.1f, 0.1f, 0.15f, 0.1f, 0.4f};
    const int32_t n = 12;
    struct Case
    {
        int32_t from;
        int direction;
        bool moves;
        int32_t to;
    };
    const Case cases[] = {
        {1, 1, true, 6},                      // 3 is ripple: 0.3 is not twice the 0.2 between
        {6, 1, true, 11},                     // 9 is ripple; the last line counts as a peak
        {11, 1, false, 11},                   // nothing above the last line
        {11, -1, true, 6},  {6, -1, true, 3}, // 3 stands three times above the valley at 5
        {3, -1, true, 1},                     // the first line counts as a peak
        {1, -1, false, 1},  {8, -1, true, 6}, // from a valley
    };
    for (const Case& c : cases) {
        // Each case uses a fresh cursor, so no case depends on another.
        PeakCursor cursor;
        cursor.moveTo(c.from, n);
        EXPECT_EQ(cursor.stepToPeak(spectrum, n, c.direction), c.moves)
            << c.from << " " << c.direction;
        EXPECT_EQ(cursor.cursorBin(), c.to) << c.from << " " << c.direction;
    }
}

TEST(DecibelConversion, TheReadoutReadsLevelsBelowTheAxis)
{
    AnalysisSettings settings;
    settings.fAbsoGraph = 1;
    settings.index_dB_min = 10; // floor -80 dBV
    // A 1 V reference makes the dBV and dB readings agree.
    const DecibelConversion absolute(settings, 1.0f);
    EXPECT_FLOAT_EQ(absolute(3.2305e-8f), -80.0f); // the curve sits on the floor
    // The curve is clamped to the floor, while readoutLevel gives the true level 20
    // log10(3.2305e-8) = -149.81.
    EXPECT_NEAR(absolute.readoutLevel(3.2305e-8f), -149.81, 0.01);
    EXPECT_FLOAT_EQ(absolute.readoutLevel(0.0f), -80.0f); // no level to read
    settings.fAbsoGraph = 0;
    // Relative to 0.5 V: 0.5e-6 / 0.5 = 1e-6, which is -120 dB.
    const DecibelConversion relative(settings, 0.5f);
    EXPECT_NEAR(relative.readoutLevel(0.5e-6f), -120.0, 0.01);
}

} // namespace
} // namespace korvex
