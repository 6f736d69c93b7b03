// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SpectrumPlot.h"
#include "GraphTestData.h"
#include "graphs/CurveRenderer.h"
#include "graphs/PixelMath.h"
#include "graphs/SpectrumDecibels.h"
#include "graphs/SpectrumGrid.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace korvex {
namespace {

constexpr int kWidth = 622;
constexpr int kHeight = 185;
const QRgb kWhite = qRgb(255, 255, 255);

QImage whiteBitmap()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

int countPixels(const QImage& image, QRgb color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == color ? 1 : 0;
    return count;
}

TEST(DecibelConversion, AbsoluteScaleReadsDbvDownToTheFloor)
{
    const DecibelConversion toDb(AnalysisSettings{}, 0.0f); // floor -80 dBV
    EXPECT_FLOAT_EQ(toDb(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(toDb(0.1f), -20.0f);
    EXPECT_FLOAT_EQ(toDb(2.0f), 6.0206f);
    EXPECT_EQ(toDb(1.0e-4f), -80.0f); // exactly at the floor
    EXPECT_EQ(toDb(1.0e-6f), -80.0f);
    EXPECT_EQ(toDb(0.0f), -80.0f);
    EXPECT_EQ(toDb(-1.0f), -80.0f);
    EXPECT_EQ(toDb(std::nanf("")), -80.0f);
    EXPECT_EQ(toDb.floor(), -80.0f);
}

TEST(DecibelConversion, RelativeScaleReadsAgainstTheZeroDbAmplitude)
{
    AnalysisSettings s;
    s.fAbsoGraph = 0;
    s.index_dB_min = 6; // floor -40 dB
    const DecibelConversion toDb(s, 0.5f);
    EXPECT_FLOAT_EQ(toDb(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(toDb(0.05f), -20.0f);
    EXPECT_EQ(toDb(0.005f), -40.0f); // ratio 0.01 is the floor itself
    EXPECT_EQ(toDb(0.0f), -40.0f);
    // No positive 0-dB amplitude: nothing can be relative to it.
    EXPECT_EQ(DecibelConversion(s, 0.0f)(0.3f), -40.0f);
}

// Amplitudes that take every branch of the conversion: nothing, negative, not a number,
// infinite, the largest and the smallest float, and the threshold's neighbours.
std::vector<float> awkwardAmplitudes(float threshold)
{
    return {0.0f,
            -1.0f,
            std::nanf(""),
            INFINITY,
            std::numeric_limits<float>::max(),
            std::numeric_limits<float>::denorm_min(),
            threshold,
            std::nextafter(threshold, 0.0f),
            std::nextafter(threshold, INFINITY)};
}

TEST(DecibelConversion, RangeIsTheLowestAndHighestOfTheConvertedAmplitudes)
{
    struct Case
    {
        int absolute;
        int floorPosition;
        float zeroDb;
    };
    const Case cases[] = {{1, 10, 0.0f}, {1, 14, 0.0f},    {0, 6, 0.5f},  {0, 14, 3.0e-7f},
                          {0, 6, 0.0f},  {0, 6, INFINITY}, {1, 30, 0.0f}, {0, 30, 1.0e-30f}};
    std::mt19937 random(21);
    std::uniform_real_distribution<float> exponent(-12.0f, 1.0f);
    for (const Case& c : cases) {
        AnalysisSettings s;
        s.fAbsoGraph = c.absolute;
        s.index_dB_min = c.floorPosition;
        const DecibelConversion toDb(s, c.zeroDb);
        const float threshold =
            static_cast<float>(std::pow(10.0, ScaleDecibels(c.floorPosition) / 20.0));
        std::vector<float> awkward = awkwardAmplitudes(threshold);
        for (float a : awkwardAmplitudes(threshold * c.zeroDb))
            awkward.push_back(a);
        for (int32_t count : {1, 2, 3, 4, 5, 7, 8, 13, 300}) {
            for (int trial = 0; trial < 30; ++trial) {
                std::vector<float> amplitudes(static_cast<size_t>(count));
                for (float& a : amplitudes) {
                    a = random() % 3 == 0 ? awkward[random() % awkward.size()]
                                          : std::pow(10.0f, exponent(random));
                }
                float low = INFINITY;
                float high = -INFINITY;
                for (float a : amplitudes) {
                    low = std::min(low, toDb(a));
                    high = std::max(high, toDb(a));
                }
                const DecibelConversion::Range range = toDb.range(amplitudes.data(), count);
                EXPECT_EQ(range.low, low) << c.absolute << " " << c.floorPosition << " " << count;
                EXPECT_EQ(range.high, high) << c.absolute << " " << c.floorPosition << " " << count;
            }
        }
    }
}

// The range takes only the extreme amplitudes' logarithms, so the decibels must never fall as
// the amplitude rises: checked float by float around every point of the logarithm's table, in
// binades from far below to far above any amplitude.
TEST(DecibelConversion, NeverFallsAsTheAmplitudeRises)
{
    AnalysisSettings s;
    s.index_dB_min = 30; // a floor of -280 dBV: nothing here reads it
    const DecibelConversion toDb(s, 0.0f);
    for (int binade = -40; binade <= 20; ++binade) {
        for (int point = 0; point < 256; ++point) {
            float a = std::ldexp(1.0f + static_cast<float>(point) / 256.0f, binade);
            for (int i = 0; i < 24; ++i)
                a = std::nextafter(a, 0.0f);
            float previous = toDb(a);
            for (int i = 0; i < 48; ++i) {
                a = std::nextafter(a, INFINITY);
                const float next = toDb(a);
                ASSERT_GE(next, previous) << a;
                previous = next;
            }
        }
    }
}

TEST(SpectrumBinRange, LogarithmicAxisStartsOneBinEarlyUnlessAtBinOne)
{
    const SpectrumAxes axes = SpectrumAxesOf(AnalysisSettings{});
    BinRange range = SpectrumBinRange(axes, 1.0f, 131072);
    EXPECT_EQ(range.first, 1);
    EXPECT_EQ(range.last, 16000);

    AnalysisSettings s;
    s.index_FreqS = 6;                     // 10 Hz
    s.index_FreqE = 12;                    // 1 kHz
    const float df = 31250.0f / 262144.0f; // 0.1192 Hz
    range = SpectrumBinRange(SpectrumAxesOf(s), df, 131072);
    EXPECT_EQ(range.first, 83); // bin 84 is the first at or past 10 Hz
    EXPECT_EQ(range.last, 8389);
    EXPECT_EQ(range.vertexCount(), 8389 - 83 + 1);

    // A spectrum ending before the axis end stops at its last bin.
    range = SpectrumBinRange(axes, 1.0f, 5000);
    EXPECT_EQ(range.last, 4999);
}

TEST(SpectrumBinRange, LinearAxisRunsFromBinOneToTheEndOrTheLastBin)
{
    AnalysisSettings s;
    s.fLogGraph = 0;
    const SpectrumAxes axes = SpectrumAxesOf(s);
    EXPECT_EQ(SpectrumBinRange(axes, 0.5f, 131072).last, 32000);
    const BinRange short_ = SpectrumBinRange(axes, 1.0f, 8000); // half the rate below 16 kHz
    EXPECT_EQ(short_.first, 1);
    EXPECT_EQ(short_.last, 7999);
}

TEST(SpectrumBinRange, NothingToRunOver)
{
    const SpectrumAxes axes = SpectrumAxesOf(AnalysisSettings{});
    EXPECT_EQ(SpectrumBinRange(axes, 1.0f, 1).vertexCount(), 0);
    EXPECT_EQ(SpectrumBinRange(axes, 0.0f, 1000).vertexCount(), 0);
    EXPECT_EQ(SpectrumBinRange(axes, -1.0f, 1000).vertexCount(), 0);
    EXPECT_EQ(SpectrumBinRange(axes, INFINITY, 1000).vertexCount(), 0);
}

class SpectrumPlotTest : public ::testing::Test
{
protected:
    // A spectrum with a 1 Vrms line at bin 40 and a floor of small lines.
    void SetUp() override
    {
        data.resize(2048);
        data.data.deltaF = 15.625f;
        for (size_t k = 1; k < data.spectrum.size(); ++k)
            data.spectrum[k] = 1.0e-3f * static_cast<float>(1 + k % 7);
        data.spectrum[40] = 1.0f;
    }

    test::Record data;
    test::Record ref;
    AnalysisSettings settings;
    CurveRenderer renderer;
    SpectrumPlot plot;
};

TEST_F(SpectrumPlotTest, EveryBinIsAVertexAtItsFrequencyAndDecibels)
{
    settings.fLogGraph = 0; // x = trunc(622 * k * df / 16000)
    QImage bitmap = whiteBitmap();
    ASSERT_TRUE(
        plot.drawSpectrum(bitmap, data.data, settings.PenColorGraph, settings, renderer, 1));

    // The same picture from vertices computed here, drawn segment by segment with QPainter.
    QImage expected = whiteBitmap();
    DrawSpectrumGrid(expected, settings, renderer, 1);
    QPainter painter(&expected);
    painter.setPen(QPen(QColor::fromRgb(ToQRgb(settings.PenColorGraph)), 1));
    auto vertex = [&](int k) {
        const float dB = static_cast<float>(20.0 * std::log10(double(data.spectrum[k])));
        const float product = static_cast<float>(kHeight) * (0.0f - dB);
        return QPoint(static_cast<int>(double(kWidth) * double(float(k) * 15.625f) / 16000.0),
                      static_cast<int>(product / 80.0f));
    };
    for (int k = 1; k < 1023; ++k)
        painter.drawLine(vertex(k), vertex(k + 1));
    painter.end();
    EXPECT_EQ(bitmap, expected);
    EXPECT_FLOAT_EQ(plot.decibels(40), 0.0f);
    EXPECT_FLOAT_EQ(plot.decibels(7), 20.0f * std::log10(1.0e-3f));
}

TEST(SpectrumPlotFullSize, MatchesSegmentBySegmentDrawingOfEveryBinOnTheLogarithmicAxis)
{
    test::Record record;
    record.resize(262144);
    record.data.deltaF = 31250.0f / 262144.0f;
    std::mt19937 random(4);
    std::uniform_real_distribution<float> level(-7.0f, -0.5f);
    for (size_t k = 1; k < record.spectrum.size(); ++k)
        record.spectrum[k] = std::pow(10.0f, level(random));
    AnalysisSettings settings;
    settings.index_dB_max = 3; // -10 dBV at the top: the loudest lines leave the bitmap
    CurveRenderer renderer;
    SpectrumPlot plot;
    QImage fast = whiteBitmap();
    ASSERT_TRUE(plot.drawSpectrum(fast, record.data, 0xFF, settings, renderer, 1));

    QImage expected = whiteBitmap();
    DrawSpectrumGrid(expected, settings, renderer, 1);
    const SpectrumMapping mapping(SpectrumAxesOf(settings), kWidth, kHeight);
    const DecibelConversion toDb(settings, plot.zeroDbAmplitude());
    const BinRange range = SpectrumBinRange(mapping.axes(), record.data.deltaF, 131072);
    ASSERT_EQ(range.first, 1);
    ASSERT_EQ(range.last, 131071);
    QPainter painter(&expected);
    painter.setPen(QPen(QColor::fromRgb(qRgb(255, 0, 0)), 1));
    auto vertex = [&](int32_t k) {
        return QPoint(mapping.xOf(BinFrequency(k, record.data.deltaF)),
                      mapping.yOf(toDb(record.spectrum[static_cast<size_t>(k)])));
    };
    for (int32_t k = range.first; k < range.last; ++k)
        painter.drawLine(vertex(k), vertex(k + 1));
    painter.end();
    EXPECT_EQ(fast, expected);
}

// The renderer takes a column of many lines by its first and last line and the decibels of
// its extreme levels; the picture must be the one of every line drawn as its own vertex by the
// same renderer, with every awkward amplitude among the lines, whole columns of lines that read
// the floor or are not numbers, on both axes and scales, and with the printed report's pen.
struct FoldedSpectrum
{
    const char* name;
    bool logarithmic;
    bool absolute;
    int penWidth;
};

class SpectrumPlotFoldedTest : public ::testing::TestWithParam<FoldedSpectrum>
{
};

TEST_P(SpectrumPlotFoldedTest, GivesThePictureOfEveryLine)
{
    const FoldedSpectrum& c = GetParam();
    AnalysisSettings settings;
    settings.fLogGraph = c.logarithmic ? 1 : 0;
    settings.fAbsoGraph = c.absolute ? 1 : 0;
    settings.index_dB_max = c.absolute ? 3 : 0; // -10 dBV at the top: loud lines leave it
    settings.index_dB_min = 13;
    const float threshold = static_cast<float>(std::pow(10.0, ScaleDecibels(13) / 20.0));
    test::Record data;
    test::Record ref;
    std::mt19937 random(9);
    std::uniform_real_distribution<float> exponent(-8.0f, 0.0f);
    for (test::Record* record : {&data, &ref}) {
        record->resize(262144);
        record->data.deltaF = 31250.0f / 262144.0f;
        for (size_t k = 1; k < record->spectrum.size(); ++k)
            record->spectrum[k] = std::pow(10.0f, exponent(random));
        // On the relative scale an infinite or huge line in the measurement would push every
        // other line to the floor; the reference has them.
        std::vector<float> awkward = awkwardAmplitudes(threshold);
        if (!c.absolute && record == &data)
            awkward.erase(awkward.begin() + 3, awkward.begin() + 5);
        for (size_t k = 1; k < record->spectrum.size(); k += 1 + random() % 499)
            record->spectrum[k] = awkward[random() % awkward.size()];
        std::fill_n(record->spectrum.begin() + 60000, 3000, 0.0f);
        std::fill_n(record->spectrum.begin() + 90000, 3000, std::nanf(""));
    }
    CurveRenderer renderer;
    SpectrumPlot plot;
    QImage fast = whiteBitmap();
    plot.drawSpectrumWithRef(fast, data.data, ref.data, settings, renderer, c.penWidth, c.penWidth);

    QImage expected = whiteBitmap();
    DrawSpectrumGrid(expected, settings, renderer, c.penWidth);
    const SpectrumMapping mapping(SpectrumAxesOf(settings), kWidth, kHeight);
    const DecibelConversion toDb(settings, plot.zeroDbAmplitude());
    for (const test::Record* record : {&data, &ref}) {
        const BinRange range = SpectrumBinRange(mapping.axes(), record->data.deltaF, 131072);
        std::vector<QPoint> vertices;
        for (int32_t k = range.first; k <= range.last; ++k) {
            vertices.emplace_back(mapping.xOf(BinFrequency(k, record->data.deltaF)),
                                  mapping.yOf(toDb(record->spectrum[static_cast<size_t>(k)])));
        }
        const bool isRef = record == &ref;
        const PenMode overlay = c.logarithmic ? PenMode::Mask : PenMode::Xor;
        renderer.drawSegments(expected, vertices.data(), static_cast<int32_t>(vertices.size()),
                              ToQRgb(isRef ? settings.PenColorRefGraph : settings.PenColorGraph),
                              isRef ? overlay : PenMode::Copy, c.penWidth);
    }
    EXPECT_EQ(fast, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Spectra, SpectrumPlotFoldedTest,
    ::testing::Values(FoldedSpectrum{"logAbsolute", true, true, 1},
                      FoldedSpectrum{"linearAbsoluteXor", false, true, 1},
                      FoldedSpectrum{"logRelative", true, false, 1},
                      FoldedSpectrum{"linearRelativeWidePen", false, false, 5}),
    [](const ::testing::TestParamInfo<FoldedSpectrum>& info) { return info.param.name; });

TEST_F(SpectrumPlotTest, RelativeScalePutsTheLargestLineOnTheUpperEdgeAndSmallLinesBelowTheBitmap)
{
    settings.fAbsoGraph = 0;
    settings.index_dB_min = 4; // floor -20 dB: every line but the largest sits below the bitmap
    data.spectrum[40] = 0.5f;
    QImage bitmap = whiteBitmap();
    ASSERT_TRUE(
        plot.drawSpectrum(bitmap, data.data, settings.PenColorGraph, settings, renderer, 1));
    const QRgb red = ToQRgb(settings.PenColorGraph);
    const SpectrumMapping mapping(SpectrumAxesOf(settings), kWidth, kHeight);
    const int peakX = mapping.xOf(40 * 15.625f);
    EXPECT_EQ(bitmap.pixel(peakX, 0), red);
    EXPECT_FLOAT_EQ(plot.zeroDbAmplitude(), 0.5f);
    EXPECT_EQ(plot.decibels(41), -20.0f);
    // Away from the peak the curve runs on the row below the bitmap: nothing red there.
    for (int x = 0; x < kWidth; x += 7) {
        if (std::abs(x - peakX) > 30) {
            EXPECT_NE(bitmap.pixel(x, kHeight - 1), red) << x;
        }
    }
}

TEST_F(SpectrumPlotTest, ReferenceIsMaskedOnTheLogarithmicAxisAndXoredOnTheLinearOne)
{
    ref.resize(2048);
    ref.data.deltaF = 15.625f;
    for (size_t k = 1; k < ref.spectrum.size(); ++k)
        ref.spectrum[k] = 0.0177828f;     // -35 dBV: a flat line between two grid lines
    settings.PenColorGraph = 0x0000FF;    // red
    settings.PenColorRefGraph = 0x808080; // grey
    const int row = SpectrumMapping(SpectrumAxesOf(settings), kWidth, kHeight).yOf(-35.0f);
    ASSERT_EQ(row, 80);

    QImage bitmap = whiteBitmap();
    plot.drawSpectrumWithRef(bitmap, data.data, ref.data, settings, renderer, 1, 1);
    EXPECT_EQ(bitmap.pixel(300, row), qRgb(0x80, 0x80, 0x80)); // grey AND white
    EXPECT_GT(countPixels(bitmap, qRgb(0x80, 0x80, 0x80)), 300);
    EXPECT_EQ(countPixels(bitmap, qRgb(0x7F, 0x7F, 0x7F)), 0);
    // Where the reference crosses the red curve, the mask leaves red AND grey.
    EXPECT_GT(countPixels(bitmap, qRgb(0x80, 0, 0)), 0);

    settings.fLogGraph = 0;
    bitmap = whiteBitmap();
    plot.drawSpectrumWithRef(bitmap, data.data, ref.data, settings, renderer, 1, 1);
    EXPECT_EQ(bitmap.pixel(300, row), qRgb(0x7F, 0x7F, 0x7F)); // the complement of grey
    EXPECT_EQ(countPixels(bitmap, qRgb(0x80, 0x80, 0x80)), 0);
    // The measured curve stays the measured one's: its decibels are kept for the readout.
    EXPECT_FLOAT_EQ(plot.decibels(40), 0.0f);
}

TEST_F(SpectrumPlotTest, RecordsWithNothingToShowLeaveTheBitmapAlone)
{
    QImage bitmap = whiteBitmap();
    bitmap.setPixel(5, 5, qRgb(1, 2, 3));
    const QImage before = bitmap.copy();

    test::Record empty;
    EXPECT_FALSE(plot.drawSpectrum(bitmap, empty.data, 0xFF, settings, renderer, 1));
    EXPECT_EQ(bitmap, before);

    // A first drawing leaves decibel values behind; an all-zero record replaces them with the
    // floor rather than letting the readout show them.
    QImage scratch = whiteBitmap();
    ASSERT_TRUE(plot.drawSpectrum(scratch, data.data, 0xFF, settings, renderer, 1));
    test::Record zero;
    zero.resize(2048);
    zero.data.deltaF = 15.625f;
    EXPECT_FALSE(plot.drawSpectrum(bitmap, zero.data, 0xFF, settings, renderer, 1));
    EXPECT_EQ(bitmap, before);
    EXPECT_EQ(plot.decibels(40), -80.0f);
    EXPECT_EQ(plot.decibels(5000), -80.0f); // beyond the record: the floor, no read
}

TEST_F(SpectrumPlotTest, AllZeroMeasurementUnderAReferenceStillShowsTheReference)
{
    settings.fAbsoGraph = 0; // relative: the measured 0-dB amplitude would be 0
    test::Record zero;
    zero.resize(2048);
    zero.data.deltaF = 15.625f;
    ref.resize(2048);
    ref.data.deltaF = 15.625f;
    for (size_t k = 1; k < ref.spectrum.size(); ++k)
        ref.spectrum[k] = 0.25f;
    ref.spectrum[100] = 0.5f;

    QImage bitmap = whiteBitmap();
    plot.drawSpectrumWithRef(bitmap, zero.data, ref.data, settings, renderer, 1, 1);
    // Relative to its own largest line the reference sits at -6 dB: row trunc(185 * 6.02 / 80).
    const int row = SpectrumMapping(SpectrumAxesOf(settings), kWidth, kHeight).yOf(-6.0206f);
    EXPECT_EQ(row, 13);
    EXPECT_EQ(bitmap.pixel(400, row), ToQRgb(settings.PenColorRefGraph));
}

TEST_F(SpectrumPlotTest, DecibelRangesWithoutDivisionsDrawNoCurve)
{
    for (auto [top, bottom] : {std::pair{5, 5}, std::pair{9, 3}}) {
        settings.index_dB_max = top;
        settings.index_dB_min = bottom;
        QImage bitmap = whiteBitmap();
        plot.drawSpectrum(bitmap, data.data, settings.PenColorGraph, settings, renderer, 1);
        EXPECT_EQ(countPixels(bitmap, ToQRgb(settings.PenColorGraph)), 0);
    }
}

TEST_F(SpectrumPlotTest, EqualLogarithmicEndsDrawNoCurve)
{
    settings.index_FreqS = settings.index_FreqE = 10;
    QImage bitmap = whiteBitmap();
    plot.drawSpectrum(bitmap, data.data, settings.PenColorGraph, settings, renderer, 1);
    EXPECT_EQ(countPixels(bitmap, ToQRgb(settings.PenColorGraph)), 0);
    EXPECT_EQ(countPixels(bitmap, kWhite) + countPixels(bitmap, ToQRgb(settings.PenColorSubAxis)),
              kWidth * kHeight);
}

} // namespace
} // namespace korvex
