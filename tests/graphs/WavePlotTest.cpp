// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/WavePlot.h"
#include "GraphTestData.h"
#include "graphs/PixelMath.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace korvex {
namespace {

constexpr int kWidth = 622;
constexpr int kHeight = 185;

// The bitmap is filled white, so any pixel that is not white was drawn by the grid or by a curve.
QImage whiteBitmap()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Lists, from left to right, the columns of row y whose pixel is exactly the given colour.
std::vector<int> columnsWith(const QImage& image, int y, QRgb color)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == color)
            columns.push_back(x);
    }
    return columns;
}

// Scans columns from the right and returns the first one that holds the colour in any row, or -1
// if no pixel has it. This gives where a curve ends.
int rightmostColumnWith(const QImage& image, QRgb color)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) == color)
                return x;
    return -1;
}

// gtest builds a new fixture for each test, so every test starts from default settings, a fresh
// plot and a white bitmap.
class WavePlotTest : public ::testing::Test
{
protected:
    AnalysisSettings settings;
    CurveRenderer renderer;
    WavePlot plot;
    QImage bitmap = whiteBitmap();
};

TEST_F(WavePlotTest, GridHasFixedGreyTimeLinesAndRowsEveryFifteenthOfTheHeight)
{
    // The 19 time lines stand at trunc(622 * i / 20); for example i = 9 gives 279.9, which becomes
    // 279, and i = 10 gives 311.
    plot.drawGrid(bitmap, 8388.608f, settings, renderer, 1);
    EXPECT_EQ(columnsWith(bitmap, 3, qRgb(192, 192, 192)),
              (std::vector<int>{31, 62, 93, 124, 155, 186, 217, 248, 279, 311, 342, 373, 404, 435,
                                466, 497, 528, 559, 590}));
    const QRgb main = ToQRgb(settings.PenColorMainAxis);
    const QRgb sub = ToQRgb(settings.PenColorSubAxis);
    // Centre row 92, then trunc(92.5 -+ i * 12.33) for i = 1 .. 7, main colour at i = 5.
    const std::pair<int, QRgb> rows[] = {{92, main}, {80, sub},  {104, sub},  {67, sub},
                                         {117, sub}, {55, sub},  {129, sub},  {43, sub},
                                         {141, sub}, {30, main}, {154, main}, {18, sub},
                                         {166, sub}, {6, sub},   {178, sub}};
    for (const auto& [row, color] : rows)
        EXPECT_EQ(bitmap.pixel(1, row), color) << row;
    // Column 1 crosses no time line, so exactly the 15 grid rows are non-white there.
    int markedRows = 0;
    for (int y = 0; y < kHeight; ++y)
        markedRows += bitmap.pixel(1, y) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_EQ(markedRows, 15);
    // The plot keeps the time span it was given for later drawings.
    EXPECT_EQ(plot.timeSpan(), 8388.608f);

    // The time lines stay grey whatever the colour settings say.
    settings.PenColorSubAxis = 0x00FF00;
    // A second grid over the same bitmap, with a green sub-axis colour, still leaves the time line
    // at column 311 grey.
    plot.drawGrid(bitmap, 1.0f, settings, renderer, 1);
    EXPECT_EQ(bitmap.pixel(311, 3), qRgb(192, 192, 192));
}

TEST_F(WavePlotTest, EverySampleIsAVertexAtItsOwnColumn)
{
    test::Record record;
    record.resize(8);
    // The codes swing 1,000,000 either side of 8388608. The asserted span of 3,000,000 is 1.5
    // times their 2,000,000 range, which puts the extremes a sixth of the height from each edge:
    // trunc(185 / 6) = 30 and trunc(5 * 185 / 6) = 154.
    record.codes = {8388608, 9388608, 7388608, 9388608, 7388608, 9388608, 7388608, 8388608};
    plot.drawWave(bitmap, record.data, 0x0000FF, settings, renderer);
    const QRgb red = qRgb(255, 0, 0);
    // x_i = (622 * i) / 8; the codes 9388608 and 7388608 land at Hb/6 and 5Hb/6.
    EXPECT_EQ(bitmap.pixel(77, 30), red);
    EXPECT_EQ(bitmap.pixel(155, 154), red);
    EXPECT_EQ(bitmap.pixel(466, 154), red);
    EXPECT_EQ(bitmap.pixel(544, 92), red);
    // The last of the 8 samples stands at trunc(622 * 7 / 8) = 544, so the curve stops well short
    // of the right edge.
    EXPECT_EQ(rightmostColumnWith(bitmap, red), 544);
    EXPECT_EQ(plot.codeRange().max, 9388608);
    EXPECT_EQ(plot.codeRange().min, 7388608);
    EXPECT_FLOAT_EQ(plot.span(), 3000000.0f);
}

TEST_F(WavePlotTest, FullSizeOverlayMatchesSegmentBySegmentDrawingOfEverySample)
{
    test::Record data;
    test::Record ref;
    data.resize(262144);
    ref.resize(131072);
    ref.data.spsSel = 15; // 0.064 ms: both last 16.8 s
    // The measurement is a slow random walk plus noise; the reference is plain noise three times
    // as wide, so the two curves overlap.
    std::mt19937 random(6);
    std::normal_distribution<float> noise(0.0f, 20000.0f);
    int32_t walk = 0;
    for (size_t i = 0; i < data.codes.size(); ++i) {
        walk += static_cast<int32_t>(noise(random) * 0.05f);
        data.codes[i] = 0x800000 + walk + static_cast<int32_t>(noise(random));
    }
    for (size_t i = 0; i < ref.codes.size(); ++i)
        ref.codes[i] = 0x800000 + static_cast<int32_t>(noise(random) * 3.0f);
    data.convertCodes();
    ref.convertCodes();
    // In volts with the DC cut, both records share one range from VoltRangeOf with the mean
    // removed, as the expected mapping rebuilds it.
    settings.fSig_Volt = 1;
    settings.fDCCut_SigGraph = 1;
    plot.drawWaveWithRef(bitmap, data.data, ref.data, settings, renderer, 1);

    QImage expected = whiteBitmap();
    WavePlot gridOnly;
    gridOnly.drawGrid(expected, plot.timeSpan(), settings, renderer, 1);
    const VoltRange range = VoltRangeOf(data.data, ref.data, true);
    const VerticalMapping mapping(range.max, range.min, kHeight);
    QPainter painter(&expected);
    for (const test::Record* record : {&data, &ref}) {
        const bool isRef = record == &ref;
        // The measurement is copied in first; the reference is then ANDed with what lies under it,
        // as PenMode::Mask does elsewhere.
        painter.setCompositionMode(isRef ? QPainter::RasterOp_SourceAndDestination
                                         : QPainter::CompositionMode_Source);
        painter.setPen(QPen(
            QColor::fromRgb(ToQRgb(isRef ? settings.PenColorRefGraph : settings.PenColorGraph)),
            1));
        const float period = SamplePeriod(record->data);
        auto vertex = [&](size_t i) {
            const float t = static_cast<float>(i) * period;
            // x is the sample's time as a fraction of the span common to both records; y removes
            // each record's own mean before mapping.
            return QPoint(TruncToPixel(static_cast<float>(kWidth) * t / plot.timeSpan()),
                          mapping.yOf(record->volts[i], record->data.voltMean));
        };
        for (size_t i = 0; i + 1 < record->volts.size(); ++i)
            painter.drawLine(vertex(i), vertex(i + 1));
    }
    painter.end();
    EXPECT_EQ(bitmap, expected);
}

TEST_F(WavePlotTest, EqualSamplesDrawAFlatLineAcrossTheMiddle)
{
    test::Record record;
    record.resize(1024);
    record.convertCodes();
    // With every sample equal, the range has zero width, yet both codes and volts must land on row
    // 92, the middle of 185 rows, across all 622 columns.
    for (bool volts : {false, true}) {
        settings.fSig_Volt = volts ? 1 : 0;
        bitmap = whiteBitmap();
        plot.drawWave(bitmap, record.data, 0x0000FF, settings, renderer);
        EXPECT_EQ(columnsWith(bitmap, 92, qRgb(255, 0, 0)).size(), 622u) << volts;
    }
}

TEST_F(WavePlotTest, ShorterRecordEndsEarlyOnTheCommonTimeAxis)
{
    test::Record data;
    test::Record ref;
    data.resize(1024);
    ref.resize(4096);
    for (size_t i = 0; i < data.codes.size(); ++i)
        data.codes[i] = 8388608 + (i % 2 ? 5000 : -5000);
    for (size_t i = 0; i < ref.codes.size(); ++i)
        ref.codes[i] = 8388608 + (i % 3 ? 3000 : -3000);
    settings.PenColorGraph = 0x0000FF;
    settings.PenColorRefGraph = 0x00FF00;
    plot.drawWaveWithRef(bitmap, data.data, ref.data, settings, renderer, 1);
    // The common span is the longer record's: 4096 reference samples at 0.032 each.
    EXPECT_EQ(plot.timeSpan(), 0.032f * 4096);
    // The last measured sample stands at trunc(622 * 1023 * 0.032 / 131.072) = 155.
    EXPECT_EQ(rightmostColumnWith(bitmap, qRgb(255, 0, 0)), 155);
    // The reference, masked in, shows green on white and nothing where it meets red.
    EXPECT_GE(rightmostColumnWith(bitmap, qRgb(0, 255, 0)), 620);
    // The code range spans both records, and the measurement's ±5000 swing exceeds the reference's
    // ±3000.
    EXPECT_EQ(plot.codeRange().max, 8393608);
    EXPECT_EQ(plot.codeRange().min, 8383608);
}

TEST_F(WavePlotTest, VoltsWithTheMeanRemovedAreCentred)
{
    test::Record record;
    record.resize(4);
    // After removing the 1.0 mean the samples read ±0.2. Sample 0 lands on row 30 at x 0, and
    // sample 1 on row 154 at trunc(622 / 4) = 155.
    record.volts = {1.2f, 0.8f, 1.2f, 0.8f};
    record.data.voltMax = 1.2f;
    record.data.voltMin = 0.8f;
    record.data.voltMean = 1.0f;
    settings.fSig_Volt = 1;
    settings.fDCCut_SigGraph = 1;
    plot.drawWave(bitmap, record.data, 0x0000FF, settings, renderer);
    EXPECT_FLOAT_EQ(plot.voltRange().max, 0.2f);
    EXPECT_FLOAT_EQ(plot.voltRange().min, -0.2f);
    EXPECT_EQ(bitmap.pixel(0, 30), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap.pixel(155, 154), qRgb(255, 0, 0));
}

TEST_F(WavePlotTest, RecordsWithoutSamplesDrawOnlyTheGrid)
{
    test::Record data;
    test::Record ref;
    // Records with no samples draw no curve but still draw the grid, whose grey time line is
    // checked at column 311.
    plot.drawWaveWithRef(bitmap, data.data, ref.data, settings, renderer, 1);
    EXPECT_EQ(rightmostColumnWith(bitmap, ToQRgb(settings.PenColorGraph)), -1);
    plot.drawWave(bitmap, data.data, settings.PenColorGraph, settings, renderer);
    EXPECT_EQ(rightmostColumnWith(bitmap, ToQRgb(settings.PenColorGraph)), -1);
    EXPECT_EQ(bitmap.pixel(311, 3), qRgb(192, 192, 192));
}

// Long runs of samples in one column reach the renderer as their ends and extreme rows; the
// picture must be the one of every sample drawn as its own vertex by the same renderer, with
// values that are not numbers, infinite or huge, and with mappings where the extremes cannot
// stand for the rows (a mean or an offset that is not finite), where every sample is drawn.
struct FoldedWave
{
    const char* name;
    int32_t dataCount;
    int32_t refCount; // 0: the measurement alone (drawWave)
    bool volts;
    int penWidth;
    bool awkwardValues; // NaN, infinities and huge volts among the samples
    float refMean;      // the reference's mean, removed from it
    float dataMax;      // the measurement's volts range (0 0: the one of its samples)
    float dataMin;
};

class WavePlotFoldedTest : public ::testing::TestWithParam<FoldedWave>
{
};

// Both records come from one seeded generator. The plot's picture must equal the grid plus every
// sample drawn as its own vertex by the same renderer.
TEST_P(WavePlotFoldedTest, GivesThePictureOfEverySample)
{
    const FoldedWave& c = GetParam();
    AnalysisSettings settings;
    settings.fSig_Volt = c.volts ? 1 : 0;
    settings.fDCCut_SigGraph = 1;
    test::Record data;
    test::Record ref;
    std::mt19937 random(8);
    std::normal_distribution<float> noise(0.0f, 20000.0f);
    const float awkward[] = {std::nanf(""), INFINITY, -INFINITY, 3.0e38f, -3.0e38f};
    // A count of 0 leaves the reference empty for the cases drawn with drawWave.
    for (auto [record, count] : {std::pair{&data, c.dataCount}, std::pair{&ref, c.refCount}}) {
        record->resize(count);
        int32_t walk = 0;
        for (int32_t& code : record->codes) {
            walk += static_cast<int32_t>(noise(random) * 0.05f);
            code = 0x800000 + walk + static_cast<int32_t>(noise(random));
        }
        record->convertCodes();
        // Awkward values go into the volts after conversion, at steps of 1 to 997 samples, so the
        // codes stay ordinary.
        for (size_t i = 0; c.awkwardValues && i < record->volts.size(); i += 1 + random() % 997)
            record->volts[i] = awkward[random() % 5];
    }
    ref.data.voltMean = c.refMean;
    // Unequal dataMax and dataMin replace the measurement's volts range; "offsetInfinite" sets
    // 3e38 and 2e38.
    if (c.dataMax != c.dataMin) {
        data.data.voltMax = c.dataMax;
        data.data.voltMin = c.dataMin;
    }
    CurveRenderer renderer;
    WavePlot plot;
    QImage bitmap = whiteBitmap();
    if (c.refCount > 0)
        plot.drawWaveWithRef(bitmap, data.data, ref.data, settings, renderer, c.penWidth);
    else
        plot.drawWave(bitmap, data.data, settings.PenColorGraph, settings, renderer);

    QImage expected = whiteBitmap();
    WavePlot gridOnly;
    // The expected grid uses the plot's own time span, so both grids match whatever span the plot
    // chose.
    gridOnly.drawGrid(expected, plot.timeSpan(), settings, renderer, c.penWidth);
    const bool withRef = c.refCount > 0;
    const CodeRange codes = withRef ? CodeRangeOf(data.data, ref.data) : CodeRangeOf(data.data);
    const VoltRange volts =
        withRef ? VoltRangeOf(data.data, ref.data, true) : VoltRangeOf(data.data, true);
    // Codes are mapped as floats with a mean of 0.0, so only the volts have a mean removed.
    const VerticalMapping mapping = c.volts
                                        ? VerticalMapping(volts.max, volts.min, kHeight)
                                        : VerticalMapping(static_cast<float>(codes.max),
                                                          static_cast<float>(codes.min), kHeight);
    for (const test::Record* record : {&data, &ref}) {
        const bool isRef = record == &ref;
        if (isRef && !withRef)
            break;
        const float period = SamplePeriod(record->data);
        const int32_t count = record->data.ad_dnum;
        std::vector<QPoint> vertices;
        for (int32_t i = 0; i < count; ++i) {
            // With a reference, x follows time on the common span. Alone, the column is trunc(622
            // * i / count), computed in 64 bits.
            const int32_t x = withRef
                                  ? TruncToPixel(static_cast<float>(kWidth) *
                                                 (static_cast<float>(i) * period) / plot.timeSpan())
                                  : static_cast<int32_t>(int64_t{kWidth} * i / count);
            const size_t at = static_cast<size_t>(i);
            const int32_t y = c.volts ? mapping.yOf(record->volts[at], record->data.voltMean)
                                      : mapping.yOf(static_cast<float>(record->codes[at]), 0.0f);
            vertices.emplace_back(x, y);
        }
        // Each record is one polyline through all its samples: the reference in Mask mode and the
        // measurement in Copy mode.
        renderer.drawSegments(expected, vertices.data(), count,
                              ToQRgb(isRef ? settings.PenColorRefGraph : settings.PenColorGraph),
                              isRef ? PenMode::Mask : PenMode::Copy, c.penWidth);
    }
    EXPECT_EQ(bitmap, expected);
}

// 5000 samples alone give about 8 per column and 1000 give about 1.6. "refMeanNaN" and
// "offsetInfinite" give mappings where the extremes cannot stand for the rows.
INSTANTIATE_TEST_SUITE_P(
    Waves, WavePlotFoldedTest,
    ::testing::Values(
        FoldedWave{"codes", 262144, 131072, false, 1, false, 0.0f, 0.0f, 0.0f},
        FoldedWave{"awkwardVolts", 262144, 70001, true, 1, true, 0.0f, 0.0f, 0.0f},
        FoldedWave{"widePen", 262144, 9000, true, 5, true, 0.0f, 0.0f, 0.0f},
        FoldedWave{"alone8PerColumn", 5000, 0, true, 1, true, 0.0f, 0.0f, 0.0f},
        FoldedWave{"aloneFewPerColumn", 1000, 0, false, 1, false, 0.0f, 0.0f, 0.0f},
        FoldedWave{"refMeanNaN", 262144, 65536, true, 1, true, std::nanf(""), 0.0f, 0.0f},
        FoldedWave{"offsetInfinite", 131072, 4096, true, 1, true, 0.0f, 3.0e38f, 2.0e38f}),
    [](const ::testing::TestParamInfo<FoldedWave>& info) { return info.param.name; });

} // namespace
} // namespace korvex
