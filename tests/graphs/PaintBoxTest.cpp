#include "graphs/PaintBox.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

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

} // namespace
} // namespace korvex
