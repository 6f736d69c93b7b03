// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SpectrumGrid.h"
#include "graphs/CurveRenderer.h"
#include "graphs/PixelMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace korvex {
namespace {

// The size of the grid area in pixels; every expected position below is derived from it.
constexpr int32_t kWidth = 622;
constexpr int32_t kHeight = 185;
// The tests expect decade lines in kMain and every other line in kSub.
constexpr TColor kMain = 0x808080;
constexpr TColor kSub = 0xC0C0C0;

std::vector<int32_t> positions(const std::vector<GridLine>& lines)
{
    std::vector<int32_t> result;
    for (const GridLine& line : lines)
        result.push_back(line.position);
    return result;
}

// Collects the positions of only those lines drawn in the given colour, so decade lines can be
// told from the rest.
std::vector<int32_t> positionsOf(const std::vector<GridLine>& lines, TColor color)
{
    std::vector<int32_t> result;
    for (const GridLine& line : lines) {
        if (line.color == color)
            result.push_back(line.position);
    }
    return result;
}

// Starts from a white image, so any pixel that is not white afterwards was drawn by
// DrawSpectrumGrid.
QImage drawnGrid(const AnalysisSettings& settings)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    CurveRenderer renderer;
    DrawSpectrumGrid(image, settings, renderer, 1);
    return image;
}

// The rows of column x (or the columns of row y) that are not white.
std::vector<int32_t> markedRows(const QImage& image, int x)
{
    std::vector<int32_t> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) != qRgb(255, 255, 255))
            rows.push_back(y);
    }
    return rows;
}

std::vector<int32_t> markedColumns(const QImage& image, int y)
{
    std::vector<int32_t> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != qRgb(255, 255, 255))
            columns.push_back(x);
    }
    return columns;
}

// Each decade gets ten steps: 1.5, 2 through 9, then 10, all times the decade. Repeated float
// steps drift slightly, so the check uses a 1e-6 relative tolerance.
TEST(NextGridFrequency, StepsThroughEachDecadeAtOneAndAHalfTwoThreeUpToTen)
{
    const std::vector<float> expected = {0.15f, 0.2f, 0.3f, 0.4f,  0.5f,  0.6f, 0.7f, 0.8f,
                                         0.9f,  1.0f, 1.5f, 2.0f,  3.0f,  4.0f, 5.0f, 6.0f,
                                         7.0f,  8.0f, 9.0f, 10.0f, 15.0f, 20.0f};
    float f = 0.1f;
    for (float next : expected) {
        f = NextGridFrequency(f);
        EXPECT_NEAR(f, next, next * 1e-6f);
    }
    EXPECT_FLOAT_EQ(NextGridFrequency(9000.0f), 10000.0f);
    EXPECT_FLOAT_EQ(NextGridFrequency(10000.0f), 15000.0f);
    EXPECT_FLOAT_EQ(NextGridFrequency(15000.0f), 20000.0f);
    // Nothing to step from: the value comes back, so a caller's loop ends.
    EXPECT_EQ(NextGridFrequency(0.0f), 0.0f);
}

// Only the exact powers of ten from 0.1 to 10000 qualify. Zero, negatives, 16000 and in-between
// steps do not.
TEST(IsDecadeFrequency, MarksOnlyPowersOfTen)
{
    for (float f : {0.1f, 1.0f, 10.0f, 100.0f, 1000.0f, 10000.0f})
        EXPECT_TRUE(IsDecadeFrequency(f)) << f;
    for (float f : {0.15f, 0.2f, 2.0f, 15.0f, 90.0f, 16000.0f, 0.0f, -10.0f})
        EXPECT_FALSE(IsDecadeFrequency(f)) << f;
}

// On the logarithmic axis, ranges of 4 or more divisions keep their count, 3 becomes 6, 2 becomes
// 8 and 1 becomes 10. Zero or fewer gives 0. The linear axis returns its count unchanged.
TEST(DecibelGridDivisions, ShortLogarithmicRangesGetFinerLines)
{
    EXPECT_EQ(DecibelGridDivisions(true, 8), 8);
    EXPECT_EQ(DecibelGridDivisions(true, 4), 4);
    EXPECT_EQ(DecibelGridDivisions(true, 3), 6);
    EXPECT_EQ(DecibelGridDivisions(true, 2), 8);
    EXPECT_EQ(DecibelGridDivisions(true, 1), 10);
    EXPECT_EQ(DecibelGridDivisions(true, 0), 0);
    EXPECT_EQ(DecibelGridDivisions(true, -3), 0);
    EXPECT_EQ(DecibelGridDivisions(false, 1), 1);
    EXPECT_EQ(DecibelGridDivisions(false, 3), 3);
}

// The expected step is the end frequency divided by 10, except 16000, which gives 2000 (an
// eighth).
TEST(LinearGridStep, FollowsTheEndFrequency)
{
    const std::pair<float, float> cases[] = {
        {16000.0f, 2000.0f}, {10000.0f, 1000.0f}, {5000.0f, 500.0f}, {2000.0f, 200.0f},
        {1000.0f, 100.0f},   {500.0f, 50.0f},     {200.0f, 20.0f},   {100.0f, 10.0f},
        {50.0f, 5.0f},       {20.0f, 2.0f},       {10.0f, 1.0f},
    };
    for (const auto& [end, step] : cases)
        EXPECT_EQ(LinearGridStep(end), step) << end;
}

TEST(SpectrumGrid, DefaultSettingsDrawSevenDecibelLinesAndMainColouredDecades)
{
    // The log axis spans 0.1 Hz to 16 kHz, about 5.2 decades, so 1 Hz falls at trunc(622 / 5.204)
    // = 119. There are ten lines in each of the five decades from 0.1 Hz to 10 kHz, plus 15 kHz,
    // making 51.
    const SpectrumGridLines grid = SpectrumGridOf(AnalysisSettings{}, kWidth, kHeight);
    // Eight divisions of 10 dB: (i * 185) / 8.
    EXPECT_EQ(positions(grid.rows), (std::vector<int32_t>{23, 46, 69, 92, 115, 138, 161}));
    EXPECT_EQ(positionsOf(grid.rows, kSub).size(), 7u);
    // 1, 10, 100, 1000 and 10000 Hz in the main colour; ten lines a decade in all, from
    // 0.15 Hz to 15 kHz, none at either end of the axis.
    EXPECT_EQ(positionsOf(grid.columns, kMain), (std::vector<int32_t>{119, 239, 358, 478, 597}));
    EXPECT_EQ(grid.columns.size(), 51u);
    EXPECT_GT(grid.columns.front().position, 0);
    EXPECT_LT(grid.columns.back().position, kWidth);

    // Column 5 and row 5 cross no grid line: the first row is at 23, and the first column (0.15
    // Hz) is near 21. Each scan line therefore shows exactly the lines that cross it.
    const QImage image = drawnGrid(AnalysisSettings{});
    EXPECT_EQ(markedRows(image, 5), positions(grid.rows));
    EXPECT_EQ(markedColumns(image, 5), positions(grid.columns));
    EXPECT_EQ(image.pixel(119, 5), ToQRgb(kMain));
    EXPECT_EQ(image.pixel(597, 100), ToQRgb(kMain));
    EXPECT_EQ(image.pixel(5, 23), ToQRgb(kSub));
    EXPECT_EQ(image.pixel(621, 161), ToQRgb(kSub));
    // Vertical lines are drawn after the horizontal ones and cross them.
    EXPECT_EQ(image.pixel(119, 23), ToQRgb(kMain));
}

// A range of one division is split into tenths on the log axis: trunc(i * 185 / 10) for i from 1
// to 9. On the linear axis the single division has no interior line.
TEST(SpectrumGrid, OneDivisionGetsTenthsOnTheLogarithmicAxisOnly)
{
    AnalysisSettings s;
    s.index_dB_max = 2;
    s.index_dB_min = 3;
    EXPECT_EQ(positions(SpectrumGridOf(s, kWidth, kHeight).rows),
              (std::vector<int32_t>{18, 37, 55, 74, 92, 111, 129, 148, 166}));
    EXPECT_EQ(markedRows(drawnGrid(s), 5).size(), 9u);
    s.fLogGraph = 0;
    EXPECT_TRUE(SpectrumGridOf(s, kWidth, kHeight).rows.empty());
    EXPECT_TRUE(markedRows(drawnGrid(s), 5).empty());
}

TEST(SpectrumGrid, LinearAxisToSixteenKilohertzHasALineEveryTwoKilohertz)
{
    AnalysisSettings s;
    s.fLogGraph = 0;
    // Every line here is kSub, since the linear axis marks no decades.
    const SpectrumGridLines grid = SpectrumGridOf(s, kWidth, kHeight);
    // trunc(622 * f / 16000) for f = 2000 ... 14000.
    EXPECT_EQ(positions(grid.columns), (std::vector<int32_t>{77, 155, 233, 311, 388, 466, 544}));
    EXPECT_EQ(positionsOf(grid.columns, kSub).size(), 7u);
    EXPECT_EQ(markedColumns(drawnGrid(s), 5), positions(grid.columns));
}

// Both 100 Hz and 1 kHz are decades, but they are the axis ends. Only the nine lines between them,
// none of them a decade, are produced.
TEST(SpectrumGrid, LogarithmicRangeOfOneDecadeHasNoLineAtItsEnds)
{
    AnalysisSettings s;
    s.index_FreqS = 9;  // 100 Hz
    s.index_FreqE = 12; // 1 kHz
    const SpectrumGridLines grid = SpectrumGridOf(s, kWidth, kHeight);
    EXPECT_EQ(grid.columns.size(), 9u); // 150, 200, ... 900 Hz
    EXPECT_TRUE(positionsOf(grid.columns, kMain).empty());
}

// Equal start and end, a start index past the table, a negative end, and start above end all
// produce no columns.
TEST(SpectrumGrid, DegenerateSettingsDrawNoFrequencyLinesAndNeverLoop)
{
    for (auto edit : std::vector<void (*)(AnalysisSettings&)>{
             [](AnalysisSettings& s) { s.index_FreqS = s.index_FreqE = 10; },
             [](AnalysisSettings& s) { s.index_FreqS = 40; },
             [](AnalysisSettings& s) { s.index_FreqE = -2; },
             [](AnalysisSettings& s) { s.index_FreqS = 14, s.index_FreqE = 6; },
         }) {
        AnalysisSettings s;
        edit(s);
        EXPECT_TRUE(SpectrumGridOf(s, kWidth, kHeight).columns.empty());
        // The result is not checked; the call only has to return, showing that drawing also ends
        // on these settings.
        drawnGrid(s);
    }
    AnalysisSettings reversed;
    reversed.index_dB_max = 10;
    reversed.index_dB_min = 2;
    // A top dB index below the bottom index gives no rows.
    EXPECT_TRUE(SpectrumGridOf(reversed, kWidth, kHeight).rows.empty());
}

} // namespace
} // namespace korvex
