// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/TmyPrint.h"
#include "RecordingPage.h"
#include "ReportTestData.h"
#include "graphs/CurveRenderer.h"
#include "report/OffscreenGraphs.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

// A4 less the margins of a typical printer: 200 x 287 mm printable.
constexpr int32_t kPrintableWidthMm = 200;
constexpr int32_t kPrintableHeightMm = 287;

// A landscape page swaps the pixel width and height.
QSize pagePixels(int dotsPerInch, bool landscape)
{
    const int width = MillimetresToPixels(kPrintableWidthMm, dotsPerInch);
    const int height = MillimetresToPixels(kPrintableHeightMm, dotsPerInch);
    return landscape ? QSize(height, width) : QSize(width, height);
}

// pageOn hands over the printable size in millimetres, swapped for landscape, together with the
// device.
ReportPage pageOn(QPaintDevice& device, bool landscape = false)
{
    return landscape ? ReportPage{&device, kPrintableHeightMm, kPrintableWidthMm, true}
                     : ReportPage{&device, kPrintableWidthMm, kPrintableHeightMm, false};
}

class TmyPrintTest : public ::testing::Test
{
protected:
    TmyPrintTest() { scene.measure(16384, 1000.0, 1.0); }

    ReportLayout layoutFor(int dotsPerInch, bool landscape = false) const
    {
        const PageMetrics page{dotsPerInch, dotsPerInch,
                               landscape ? kPrintableHeightMm : kPrintableWidthMm,
                               landscape ? kPrintableWidthMm : kPrintableHeightMm, landscape};
        // The wave flag must match the settings the report is printed with, or the expected
        // rectangles would differ.
        return LayOutReport(page, scene.state.settings.fWaveGraph != 0);
    }

    // The texts printed in the given font size, in the order they were written.
    static std::vector<test::RecordingPage::Text> textsOfSize(const test::RecordingPage& page,
                                                              int pixelSize)
    {
        std::vector<test::RecordingPage::Text> texts;
        for (const auto& text : page.texts()) {
            if (text.font.pixelSize() == pixelSize)
                texts.push_back(text);
        }
        return texts;
    }

    test::ReportScene scene;
};

TEST_F(TmyPrintTest, TheFourteenLinesFollowAtOneAndAHalfFontHeightsAtAnyResolution)
{
    for (int dotsPerInch : {600, 300, 360}) {
        SCOPED_TRACE(dotsPerInch);
        test::RecordingPage page(pagePixels(dotsPerInch, false), dotsPerInch, dotsPerInch);
        OffscreenGraphs graphs(scene.state);
        const ReportInput input = scene.input();
        ASSERT_TRUE(
            TmyPrint(graphs.graph(), pageOn(page), scene.state.settings).PrintReport(input));

        const int fontHeight = 12 * dotsPerInch / 72; // 12 points
        const auto lines = textsOfSize(page, fontHeight);
        const auto expected = ReportTextLines(input);
        ASSERT_EQ(lines.size(), expected.size());
        const ReportLayout layout = layoutFor(dotsPerInch);
        const int ascent = QFontMetrics(lines[0].font, &page).ascent();
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, expected[i]);
            EXPECT_EQ(lines[i].baseline.x(), layout.text.x());
            EXPECT_EQ(lines[i].baseline.y() - ascent,
                      layout.text.y() + static_cast<int>(i) * fontHeight * 3 / 2);
        }
    }
}

TEST_F(TmyPrintTest, GraphsAreCopiedOneToOneIntoFramedRectanglesWithTheirAxisTexts)
{
    // The axis text offsets scale from screen pixels, so the expected values only hold on a 96 dpi
    // screen.
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96.0);
    scene.state.settings.fWaveGraph = 1;
    test::RecordingPage page(pagePixels(600, false), 600, 600);
    OffscreenGraphs graphs(scene.state);
    ASSERT_TRUE(
        TmyPrint(graphs.graph(), pageOn(page), scene.state.settings).PrintReport(scene.input()));
    const ReportLayout layout = layoutFor(600);

    // The waveform image comes first, then the spectrum. Each is exactly the graph's size, so
    // nothing is scaled.
    ASSERT_EQ(page.images().size(), 2u);
    for (const auto& [image, graph] :
         {std::pair(page.images()[0], layout.wave), std::pair(page.images()[1], layout.spectrum)}) {
        EXPECT_EQ(image.size, QSize(layout.graphWidth, layout.graphHeight));
        EXPECT_EQ(image.place, QRect(graph.left, graph.top, graph.width(), graph.height()));
        // One-pixel frame just outside the graph.
        for (const QRect& edge : {QRect(graph.left - 1, graph.top - 1, graph.width() + 2, 1),
                                  QRect(graph.left - 1, graph.bottom, graph.width() + 2, 1),
                                  QRect(graph.left - 1, graph.top - 1, 1, graph.height() + 2),
                                  QRect(graph.right, graph.top - 1, 1, graph.height() + 2)}) {
            EXPECT_NE(std::find(page.rects().begin(), page.rects().end(), edge),
                      page.rects().end());
        }
    }

    // Axis texts at 9 points: with 96 screen pixels per inch, s = 6.25, so the frequency texts
    // stand 31 printer pixels under the spectrum and the time texts 12 under the waveform.
    const auto axisTexts = textsOfSize(page, 75);
    ASSERT_FALSE(axisTexts.empty());
    const int ascent = QFontMetrics(axisTexts[0].font, &page).ascent();
    int frequencyTexts = 0;
    int timeTexts = 0;
    for (const auto& text : axisTexts) {
        const int top = text.baseline.y() - ascent;
        if (top > layout.spectrum.bottom) {
            EXPECT_EQ(top, layout.spectrum.bottom + 31) << text.text.toStdString();
            ++frequencyTexts;
        } else if (top > layout.wave.bottom && top < layout.spectrum.top &&
                   text.baseline.x() >= layout.graphX) { // the decibel texts stand left
            EXPECT_EQ(top, layout.wave.bottom + 12) << text.text.toStdString();
            ++timeTexts;
        }
    }
    EXPECT_GE(frequencyTexts, 6); // the decades at least
    EXPECT_EQ(timeTexts, 2);
    EXPECT_EQ(axisTexts[0].font.family(), QGuiApplication::font().family());
}

TEST_F(TmyPrintTest, OnAnImagePageTheFramesStandAtTheRectanglesAndTheCurvesInsideThem)
{
    scene.addReference(4096, 440.0, 0.5);
    for (int wave : {0, 1}) {
        SCOPED_TRACE(wave);
        scene.state.settings.fWaveGraph = static_cast<uint8_t>(wave);
        const int dotsPerInch = 300;
        QImage image(pagePixels(dotsPerInch, false), QImage::Format_RGB32);
        // 11811 dots per metre is 300 dpi (300/0.0254), so the image matches the layout for 300
        // dpi.
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        image.fill(Qt::white);
        OffscreenGraphs graphs(scene.state);
        ASSERT_TRUE(TmyPrint(graphs.graph(), pageOn(image), scene.state.settings)
                        .PrintReport(scene.input()));
        const ReportLayout layout = layoutFor(dotsPerInch);

        std::vector<GraphRect> graphs_;
        if (wave)
            graphs_.push_back(layout.wave);
        graphs_.push_back(layout.spectrum);
        const QRgb black = qRgb(0, 0, 0);
        for (const GraphRect& graph : graphs_) {
            for (int x = graph.left - 1; x <= graph.right; ++x) {
                ASSERT_EQ(image.pixel(x, graph.top - 1), black) << x;
                ASSERT_EQ(image.pixel(x, graph.bottom), black) << x;
            }
            for (int y = graph.top - 1; y <= graph.bottom; ++y) {
                ASSERT_EQ(image.pixel(graph.left - 1, y), black) << y;
                ASSERT_EQ(image.pixel(graph.right, y), black) << y;
            }
        }

        // The measured curve is red, the reference grey masked into it: both only inside.
        const QRgb curve = ToQRgb(scene.state.settings.PenColorGraph);
        std::vector<int> inside(graphs_.size(), 0);
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != curve)
                    continue;
                bool placed = false;
                for (size_t g = 0; g < graphs_.size(); ++g) {
                    const GraphRect& r = graphs_[g];
                    // right and bottom are excluded, so a curve pixel on the frame counts as
                    // outside.
                    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                        ++inside[g];
                        placed = true;
                    }
                }
                outside += placed ? 0 : 1;
            }
        }
        EXPECT_EQ(outside, 0);
        for (int count : inside)
            EXPECT_GT(count, 1000);
    }
}

TEST_F(TmyPrintTest, PrintGridLinesAreFivePixelsWideTheCentreLineToo)
{
    scene.state.settings.fWaveGraph = 1;
    QImage bitmap(1000, 600, QImage::Format_RGB32);
    OffscreenGraphs graphs(scene.state);
    auto thickness = [&bitmap](int x, int from, int to, TColor color) {
        int rows = 0;
        for (int y = from; y < to; ++y)
            rows += bitmap.pixel(x, y) == ToQRgb(color) ? 1 : 0;
        return rows;
    };
    // The outermost lines, 7 steps of Hb/15 from the middle, lie outside the curve's band.
    graphs.graph().DrawWaveForPrint(bitmap, false);
    // The count covers the rows in one column, 10 px in, that have the grid colour.
    EXPECT_EQ(thickness(10, 0, 40, scene.state.settings.PenColorSubAxis), 5);
    // The centre line, drawn before the others, gets the same pen; the curve would cover it,
    // so it is looked at without samples.
    scene.state.data.ad_dnum = 0;
    graphs.graph().DrawWaveForPrint(bitmap, false);
    EXPECT_EQ(thickness(10, 280, 320, scene.state.settings.PenColorMainAxis), 5);
    // The spectrum's decibel grid: the first line at Hb / 8.
    graphs.graph().DrawSpectrumForPrint(bitmap, false);
    // Hb / 8 of 600 rows is row 75, inside the 50..100 window.
    EXPECT_EQ(thickness(5, 50, 100, scene.state.settings.PenColorSubAxis), 5);
}

TEST_F(TmyPrintTest, ASpectrumWithoutAnyLinePrintsTheEmptyGridNotTheWaveform)
{
    // A constant signal: its spectrum is zero after the DC cut, so no curve is drawn.
    scene.measure(4096, 0.0, 0.0);
    scene.state.settings.fWaveGraph = 1;
    QImage bitmap(800, 400, QImage::Format_RGB32);
    OffscreenGraphs graphs(scene.state);
    graphs.graph().DrawWaveForPrint(bitmap, false);
    graphs.graph().DrawSpectrumForPrint(bitmap, false);
    const QRgb curve = ToQRgb(scene.state.settings.PenColorGraph);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x)
            ASSERT_NE(bitmap.pixel(x, y), curve) << x << "," << y;
    }
    EXPECT_EQ(bitmap.pixel(1, 1), qRgb(255, 255, 255));
    // Row 50 is Hb / 8 of the 400-row bitmap, where the first decibel grid line lies.
    EXPECT_EQ(bitmap.pixel(1, 400 / 8), ToQRgb(scene.state.settings.PenColorSubAxis));
}

TEST_F(TmyPrintTest, AHiddenReferenceIsNotPrinted)
{
    scene.addReference(4096, 440.0, 0.5);
    scene.state.settings.fLogGraph = 0; // the reference is XORed: grey becomes its complement
    QImage with(800, 400, QImage::Format_RGB32);
    QImage without(800, 400, QImage::Format_RGB32);
    OffscreenGraphs graphs(scene.state);
    graphs.graph().DrawSpectrumForPrint(with, true);
    graphs.graph().DrawSpectrumForPrint(without, false);
    // Drawing with the reference shown must change the image.
    EXPECT_NE(with, without);
    // With no reference samples, showing the reference must give the same image as hiding it.
    scene.state.ref.ad_dnum = 0;
    QImage cleared(800, 400, QImage::Format_RGB32);
    graphs.graph().DrawSpectrumForPrint(cleared, true);
    EXPECT_EQ(cleared, without);
}

TEST_F(TmyPrintTest, APageThatCannotBeBegunIsReported)
{
    // A null image cannot be painted on. A default ReportPage must also be refused.
    QImage empty;
    OffscreenGraphs graphs(scene.state);
    EXPECT_FALSE(
        TmyPrint(graphs.graph(), pageOn(empty), scene.state.settings).PrintReport(scene.input()));
    EXPECT_FALSE(
        TmyPrint(graphs.graph(), ReportPage{}, scene.state.settings).PrintReport(scene.input()));
}

} // namespace
} // namespace korvex
