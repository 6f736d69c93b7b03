// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/PaintBox.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace korvex {
namespace {

TEST(PaintBox, KeepsAWhiteScreenImageOfItsSize)
{
    PaintBox box;
    box.resize(624, 187);
    box.show();
    EXPECT_EQ(box.screen().size(), QSize(624, 187));
    EXPECT_EQ(box.screen().pixel(10, 10), qRgb(255, 255, 255));
}

TEST(PaintBox, ScreenFollowsASizeSetWhileHidden)
{
    QWidget parent;
    PaintBox box(&parent);
    box.hide();
    parent.show();
    box.setGeometry(56, 228, 624, 187); // no resize event reaches a hidden widget yet
    EXPECT_EQ(box.screen().size(), QSize(624, 187));
    EXPECT_EQ(box.screen().pixel(623, 186), qRgb(255, 255, 255));
}

TEST(PaintBox, ReportsMouseDownsWithTheirPosition)
{
    PaintBox box;
    box.resize(100, 50);
    box.show();
    QSignalSpy spy(&box, &PaintBox::mouseDown);
    QTest::mouseClick(&box, Qt::RightButton, Qt::NoModifier, QPoint(37, 12));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(spy[0][2].toInt(), 37);
    EXPECT_EQ(spy[0][3].toInt(), 12);
}

// At a fractional scale factor (1.5) every one-pixel grid line comes out equally strong, not
// alternately one and two device pixels wide; at a whole factor it stays sharp.
TEST(PaintBox, OnePixelLinesStayEvenAtEveryScaleFactor)
{
    PaintBox box;
    box.resize(100, 20);
    QImage& screen = box.screen();
    screen.fill(Qt::white);
    // Lines 7 pixels apart fall on every phase of the 1.5 scale's device pixels.
    for (int x = 5; x < 100; x += 7) {
        for (int y = 0; y < 20; ++y)
            screen.setPixel(x, y, qRgb(0, 0, 0));
    }
    for (const qreal ratio : {1.5, 2.0}) {
        QImage shown(QSize(100, 20) * ratio, QImage::Format_RGB32);
        shown.setDevicePixelRatio(ratio);
        shown.fill(Qt::white);
        box.render(&shown);
        // The ink of each line: its darkness summed across the columns around it.
        std::vector<int> ink;
        for (int line = 5; line < 95; line += 7) {
            int sum = 0;
            for (int x = static_cast<int>((line - 3) * ratio); x < (line + 4) * ratio; ++x)
                sum += 255 - qGray(shown.pixel(x, static_cast<int>(10 * ratio)));
            ink.push_back(sum);
        }
        const auto [least, most] = std::minmax_element(ink.begin(), ink.end());
        EXPECT_LE(*most - *least, *most / 10)
            << "scale " << ratio << ": ink from " << *least << " to " << *most;
        EXPECT_GE(*least, static_cast<int>(255 * ratio * 0.9)) << "scale " << ratio;
        if (ratio == 2.0) {
            EXPECT_EQ(shown.pixel(10, 20), qRgb(0, 0, 0)) << "a whole factor stays sharp";
            EXPECT_EQ(shown.pixel(11, 20), qRgb(0, 0, 0));
            EXPECT_EQ(shown.pixel(12, 20), qRgb(255, 255, 255));
        }
    }
}

} // namespace
} // namespace korvex
