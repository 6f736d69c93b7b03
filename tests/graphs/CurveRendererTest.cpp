// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/CurveRenderer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace korvex {
namespace {

// Tests CurveRenderer::drawSegments, which draws a polyline of vertices into a QImage with a pen
// colour, a PenMode and a width. For RGB32 images and a one-pixel pen, copy and mask modes must
// give exactly the pixels QPainter gives when each segment is drawn on its own. XOR mode must
// toggle each covered pixel once, even where segments overlap. A five-pixel pen is checked by the
// distance from each pixel to the segments. Other image formats must match QPainter. The curves
// come from curveCases, one parameter per case, with fixed seeds so every run draws the same
// vertices.
constexpr int kWidth = 97;
constexpr int kHeight = 61;
constexpr QRgb kPen = qRgb(0x30, 0xC0, 0x5A);

using Vertices = std::vector<QPoint>;

// The picture the renderer must reproduce: every segment drawn on its own with QPainter.
QImage drawnOneByOne(const QImage& background, const Vertices& vertices, PenMode mode)
{
    // The reference draws every segment separately, so a pixel shared by two segments (every inner
    // vertex, for one) is drawn twice. That matters only for XOR.
    QImage image = background.copy();
    QPainter painter(&image);
    painter.setCompositionMode(CompositionModeFor(mode));
    painter.setPen(QPen(QColor::fromRgb(kPen), 1));
    for (size_t i = 0; i + 1 < vertices.size(); ++i)
        painter.drawLine(vertices[i], vertices[i + 1]);
    return image;
}

QImage drawnByRenderer(const QImage& background, const Vertices& vertices, PenMode mode)
{
    QImage image = background.copy();
    CurveRenderer renderer;
    // The arguments are the image, the first vertex, the vertex count, the colour, the mode and
    // the pen width.
    renderer.drawSegments(image, vertices.data(), static_cast<int32_t>(vertices.size()), kPen, mode,
                          1);
    return image;
}

// How often drawing the segments one by one sets each pixel.
std::vector<int> hitsPerPixel(const Vertices& vertices)
{
    // One count per pixel, row by row (index y * kWidth + x).
    std::vector<int> hits(kWidth * kHeight, 0);
    for (size_t i = 0; i + 1 < vertices.size(); ++i) {
        // A fresh white image for each segment, so the black pixels counted are those of that
        // segment alone.
        QImage one(kWidth, kHeight, QImage::Format_RGB32);
        one.fill(Qt::white);
        QPainter painter(&one);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(vertices[i], vertices[i + 1]);
        painter.end();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                hits[y * kWidth + x] += one.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
    }
    return hits;
}

// A background that is not uniform, so mask and XOR results depend on every pixel.
QImage patternedBackground()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, (x + y) % 5 == 0 ? qRgb(255, 255, 255) : 0xFF000000u | random());
    return image;
}

int uniform(std::mt19937& random, int low, int high)
{
    // Both bounds are included.
    return std::uniform_int_distribution<int>(low, high)(random);
}

struct CurveCase
{
    const char* name;
    std::function<Vertices(std::mt19937&)> make;
};

// Curves as the graphs draw them (many samples per column, x never decreasing) and the cases
// that stress a rasteriser: spikes, flat runs, lines through and along the edges, points far
// outside the bitmap, lines in every direction.
const std::vector<CurveCase>& curveCases()
{
    // Built once, on first use. The instantiation takes its count and names from here, and every
    // test indexes it with GetParam().
    static const std::vector<CurveCase> cases = {
        {"DenseNoise",
         [](std::mt19937& r) {
             Vertices v;
             for (int i = 0; i < 2000; ++i)
                 v.emplace_back(kWidth * i / 2000, uniform(r, 0, kHeight - 1));
             return v;
         }},
        {"RandomWalkAcrossEdges",
         [](std::mt19937& r) {
             Vertices v;
             int y = kHeight / 2;
             for (int i = 0; i < 1500; ++i) {
                 y += uniform(r, -9, 9);
                 // x runs from -10 up to 117 * 1499 / 1500 - 10 = 106, past both side edges. The
                 // walk of steps up to ±9 can also leave the top and bottom.
                 v.emplace_back((kWidth + 20) * i / 1500 - 10, y);
             }
             return v;
         }},
        {"SpikesAndFlatRuns",
         [](std::mt19937& r) {
             Vertices v;
             for (int x = -3; x < kWidth + 3; ++x) {
                 const int kind = uniform(r, 0, 5);
                 // Kinds 0 and 1 are one row above the top and one row below the bottom, kind 2 is
                 // the top row, and kinds 3 to 5 are row 30.
                 const int y = kind == 0 ? -1 : kind == 1 ? kHeight : kind == 2 ? 0 : 30;
                 v.emplace_back(x, y);
                 if (kind >= 3)
                     v.emplace_back(x, y); // a repeated vertex: a segment of one point
             }
             return v;
         }},
        {"LongHorizontalLines",
         [](std::mt19937& r) {
             // Grid lines and flat stretches: rows across the bitmap, partly outside it, either
             // way, joined by slanted lines.
             Vertices v;
             for (int i = 0; i < 40; ++i) {
                 const int y = uniform(r, -3, kHeight + 2);
                 v.emplace_back(uniform(r, -20, kWidth + 20), y);
                 v.emplace_back(uniform(r, -20, kWidth + 20), y);
             }
             return v;
         }},
        {"SteepAndShallowRandomLines",
         [](std::mt19937& r) {
             Vertices v;
             for (int i = 0; i < 300; ++i)
                 v.emplace_back(uniform(r, -40, kWidth + 40), uniform(r, -40, kHeight + 40));
             return v;
         }},
        {"AlongTheEdges",
         [](std::mt19937&) {
             Vertices v;
             // Vertical lines in the columns on both sides of each side edge, and then horizontal
             // lines in the rows around the top and bottom edges.
             for (int x : {-2, -1, 0, 1, kWidth - 2, kWidth - 1, kWidth, kWidth + 1}) {
                 v.emplace_back(x, -5);
                 v.emplace_back(x, kHeight + 5);
             }
             for (int y : {-2, -1, 0, kHeight - 1, kHeight, kHeight + 1}) {
                 v.emplace_back(-5, y);
                 v.emplace_back(kWidth + 5, y);
             }
             v.emplace_back(-1, -1);
             v.emplace_back(kWidth, kHeight);
             v.emplace_back(kWidth, -1);
             v.emplace_back(-1, kHeight);
             return v;
         }},
        {"FarOutside",
         [](std::mt19937& r) {
             Vertices v;
             for (int i = 0; i < 300; ++i) {
                 // Even points lie inside the bitmap; odd points lie up to 10^5, 10^6 or 10^9
                 // away, so every segment runs between the inside and far outside.
                 const int far = i % 3 == 0 ? 1000000 : i % 3 == 1 ? 100000 : 1000000000;
                 if (i % 2 == 0)
                     v.emplace_back(uniform(r, 0, kWidth - 1), uniform(r, 0, kHeight - 1));
                 else
                     v.emplace_back(uniform(r, -far, far), uniform(r, -far, far));
             }
             return v;
         }},
        {"SpectrumLikeFromLeftOfTheAxis",
         [](std::mt19937& r) {
             Vertices v;
             for (int k = 0; k < 3000; ++k) {
                 // x = floor(40 * log10(k + 1)) - 25 goes from -25 at k = 0 to 114 at k = 2999. It
                 // starts left of the bitmap, ends right of it, and crowds many samples into each
                 // column toward the right. About a quarter of the y values are the row just below
                 // the bitmap.
                 const int x = static_cast<int>(40.0 * std::log10(k + 1.0)) - 25;
                 v.emplace_back(x, uniform(r, 0, 3) == 0 ? kHeight : uniform(r, -5, kHeight));
             }
             return v;
         }},
    };
    return cases;
}

class CurveRendererTest : public ::testing::TestWithParam<size_t>
{
protected:
    Vertices vertices(int seed) const
    {
        // A fresh engine for each call, so the same seed gives the same vertices in every test.
        std::mt19937 random(static_cast<unsigned>(seed));
        return curveCases()[GetParam()].make(random);
    }
};

TEST_P(CurveRendererTest, CopyAndMaskGiveThePixelsOfSegmentBySegmentDrawing)
{
    const QImage background = patternedBackground();
    for (int seed = 1; seed <= 3; ++seed) {
        const Vertices v = vertices(seed);
        for (PenMode mode : {PenMode::Copy, PenMode::Mask}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " mode " << int(mode));
            // The images must be equal, pixel by pixel.
            EXPECT_EQ(drawnByRenderer(background, v, mode), drawnOneByOne(background, v, mode));
        }
    }
}

TEST_P(CurveRendererTest, XorTogglesEveryCoveredPixelOnce)
{
    const QImage background = patternedBackground();
    const Vertices v = vertices(11);
    const QImage fast = drawnByRenderer(background, v, PenMode::Xor);
    const QImage oneByOne = drawnOneByOne(background, v, PenMode::Xor);
    const std::vector<int> hits = hitsPerPixel(v);
    int differences = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int hit = hits[y * kWidth + x];
            // The background pixel XORed with the pen colour, forced opaque.
            const QRgb toggled = (background.pixel(x, y) ^ kPen) | 0xFF000000u;
            // Where segment-by-segment drawing toggles a pixel once or never, both agree;
            // where it toggles a pixel twice or more, the renderer toggles it exactly once.
            const QRgb expected = hit == 0 ? background.pixel(x, y) : toggled;
            // Only pixels hit at most once can be compared with the QPainter picture: a pixel hit
            // twice is toggled back there. At a shared vertex, for example, the reference shows
            // the background while the renderer must show the toggled colour.
            if (hit <= 1) {
                EXPECT_EQ(oneByOne.pixel(x, y), expected) << x << "," << y;
            }
            // The renderer must match the toggle-once result at every pixel, including those hit
            // several times.
            if (fast.pixel(x, y) != expected)
                ++differences;
        }
    }
    EXPECT_EQ(differences, 0);
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveRendererTest,
                         ::testing::Range<size_t>(0, curveCases().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return std::string(curveCases()[info.param].name);
                         });

TEST(ToQRgb, ReadsSettingsColoursAsBlueGreenRed)
{
    // ToQRgb reads 0x00BBGGRR. For example, 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    EXPECT_EQ(ToQRgb(0x0000FF), qRgb(255, 0, 0));
    EXPECT_EQ(ToQRgb(0x00FF00), qRgb(0, 255, 0));
    EXPECT_EQ(ToQRgb(0x123456), qRgb(0x56, 0x34, 0x12));
}

TEST(CurveRenderer, OtherFormatsAreDrawnByQPainter)
{
    const Vertices v = {{3, 4}, {50, 40}, {90, 2}};
    for (int width : {1, 5}) {
        // ARGB32, not RGB32, so the result is compared with QPainter itself.
        QImage fast(kWidth, kHeight, QImage::Format_ARGB32);
        fast.fill(Qt::white);
        QImage reference = fast.copy();
        CurveRenderer().drawSegments(fast, v.data(), 3, kPen, PenMode::Copy, width);
        QPainter painter(&reference);
        // Source mode with a round cap for widths above one: this QPainter setup must give the
        // same picture as the renderer's copy mode.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        QPen pen(QColor::fromRgb(kPen), width);
        if (width > 1)
            pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(v[0], v[1]);
        painter.drawLine(v[1], v[2]);
        painter.end();
        EXPECT_EQ(fast, reference) << "width " << width;
    }
}

// Distance from pixel centre p to the segment a-b, in pixels.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // t is the projection of p onto the segment, clamped to [0, 1]. A segment of zero length uses
    // point a. For example, p = (0, 1) against (0, 0)-(2, 0) gives t = 0 and a distance of 1.
    const double t =
        length2 > 0.0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

constexpr int kWidePen = 5;

QImage drawnWide(const QImage& background, const Vertices& vertices, PenMode mode)
{
    QImage image = background.copy();
    CurveRenderer renderer;
    renderer.drawSegments(image, vertices.data(), static_cast<int32_t>(vertices.size()), kPen, mode,
                          kWidePen);
    return image;
}

// A round pen five pixels wide: every pixel whose centre lies well inside the stroke is set,
// none well outside it. (The one-pixel line the pen follows stands up to about 0.7 pixels off
// the exact segment, so the bounds leave that much room on both sides of the radius 2.5.)
TEST_P(CurveRendererTest, WidePenCoversThePixelsNearTheSegments)
{
    QImage white(kWidth, kHeight, QImage::Format_RGB32);
    white.fill(Qt::white);
    for (int seed = 1; seed <= 2; ++seed) {
        const Vertices v = vertices(seed);
        const QImage image = drawnWide(white, v, PenMode::Copy);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                double nearest = 1.0e30;
                for (size_t i = 0; i + 1 < v.size(); ++i)
                    nearest = std::min(nearest, distanceToSegment(QPointF(x, y), v[i], v[i + 1]));
                const bool set = image.pixel(x, y) == (kPen | 0xFF000000u);
                // Pixels between 1.5 and 3.5 pixels from the nearest segment may be set or not,
                // since the line the pen follows can stand off the exact segment.
                if ((nearest <= 1.5 && !set) || (nearest > 3.5 && set)) {
                    ADD_FAILURE() << "seed " << seed << " pixel " << x << "," << y << " distance "
                                  << nearest << (set ? " set" : " not set");
                    // The test stops after the sixth wrong pixel.
                    if (++wrong > 5)
                        return;
                }
            }
        }
    }
}

// Mask and XOR touch exactly the pixels copy mode sets, each once.
TEST_P(CurveRendererTest, WidePenMasksAndTogglesEachCoveredPixelOnce)
{
    QImage white(kWidth, kHeight, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QImage background = patternedBackground();
    const Vertices v = vertices(5);
    // The pixels copy mode sets on white. They define coverage for the other two modes.
    const QImage covered = drawnWide(white, v, PenMode::Copy);
    const QImage masked = drawnWide(background, v, PenMode::Mask);
    const QImage toggled = drawnWide(background, v, PenMode::Xor);
    int differences = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const QRgb under = background.pixel(x, y);
            const bool hit = covered.pixel(x, y) != white.pixel(x, y);
            // Mask ANDs the opaque pen colour into each covered pixel, and XOR toggles the pen
            // bits once. Uncovered pixels must keep the background.
            differences += masked.pixel(x, y) != (hit ? under & (kPen | 0xFF000000u) : under);
            differences += toggled.pixel(x, y) != (hit ? (under ^ kPen) | 0xFF000000u : under);
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(CurveRenderer, WidePenIsFivePixelsAcrossAndReachesInFromOutside)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    CurveRenderer renderer;
    // A grid line across the bitmap, and a floor line on the row just below it, as the
    // spectrum draws the lines at or under its floor.
    const Vertices across = {{0, 20}, {kWidth - 1, 20}};
    // A line on the row just below the bitmap, starting and ending outside it on both sides.
    const Vertices below = {{-10, kHeight}, {kWidth + 10, kHeight}};
    renderer.drawSegments(image, across.data(), 2, kPen, PenMode::Copy, kWidePen);
    renderer.drawSegments(image, below.data(), 2, kPen, PenMode::Copy, kWidePen);
    auto rowSet = [&](int y) {
        for (int x = 0; x < kWidth; ++x) {
            if (image.pixel(x, y) != (kPen | 0xFF000000u))
                return false;
        }
        return true;
    };
    auto rowClear = [&](int y) {
        for (int x = 0; x < kWidth; ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
        }
        return true;
    };
    // Radius 2 around row 20 sets rows 18 to 22, and rows 17 and 23 stay white.
    EXPECT_TRUE(rowClear(17));
    for (int y = 18; y <= 22; ++y)
        EXPECT_TRUE(rowSet(y)) << y;
    EXPECT_TRUE(rowClear(23));
    EXPECT_TRUE(rowClear(kHeight - 3));
    // From the row below the bitmap, the pen reaches the last two rows, and the row above them
    // stays white.
    EXPECT_TRUE(rowSet(kHeight - 2));
    EXPECT_TRUE(rowSet(kHeight - 1));
}

TEST(CurveRenderer, NothingToDrawLeavesTheImageAlone)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage before = image.copy();
    CurveRenderer renderer;
    const QPoint one(5, 5);
    // One vertex is no segment, so nothing is drawn. A null pointer with a count of zero and a
    // null image are also handled without drawing.
    renderer.drawSegments(image, &one, 1, kPen, PenMode::Copy, 1);
    renderer.drawSegments(image, nullptr, 0, kPen, PenMode::Xor, 1);
    QImage empty;
    renderer.drawSegments(empty, &one, 1, kPen, PenMode::Copy, 1);
    EXPECT_EQ(image, before);
}

TEST(CurveRenderer, ReusedRendererStartsEachXorCurveAfresh)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    CurveRenderer renderer;
    const Vertices v = {{0, 10}, {kWidth - 1, 10}};
    // A white pen XORed onto white gives black.
    renderer.drawSegments(image, v.data(), 2, qRgb(255, 255, 255), PenMode::Xor, 1);
    EXPECT_EQ(image.pixel(40, 10), qRgb(0, 0, 0));
    // The second call toggles the pixel back to white, so nothing from the first call's coverage
    // is carried into the next curve.
    renderer.drawSegments(image, v.data(), 2, qRgb(255, 255, 255), PenMode::Xor, 1);
    EXPECT_EQ(image.pixel(40, 10), qRgb(255, 255, 255));
}

} // namespace
} // namespace korvex
