// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TFormMain.h"
#include "app/TFormVersion.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/EmulatorClock.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace korvex {
namespace {

// The columns of the box's picture that hold dark (text) pixels in rows top..bottom.
std::pair<int, int> darkColumns(const QImage& image, int top, int bottom)
{
    // Starting past the last column and at -1 means a band with no dark pixel returns (width, -1).
    int first = image.width();
    int last = -1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A gray level below 96 counts as text.
            if (qGray(image.pixel(x, y)) < 96) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST(VersionBox, PaintsItsThreeLinesAtTheirPlaces)
{
    TFormVersion box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Korvexについて"));
    EXPECT_EQ(box.size(), QSize(192, 93));
    // Equal minimum and maximum sizes keep the box from being resized.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(TFormVersion::ProductName() + QLatin1Char(' ') + TFormVersion::Version(),
              QStringLiteral("Korvex v1.3"));

    const QImage picture = box.grab().toImage();
    // Title from (60, 15), 16 pixels high; company line from (40, 40), 15 pixels; web line
    // from (20, 65), 12 pixels. Each fits the box.
    const struct
    {
        int left;
        int top;
        int height;
    } lines[] = {{60, 15, 16}, {40, 40, 15}, {20, 65, 12}};
    for (const auto& line : lines) {
        // Rows are inclusive, so a 16-pixel line from 15 covers rows 15 to 30.
        const auto [first, last] = darkColumns(picture, line.top, line.top + line.height - 1);
        EXPECT_GE(first, line.left) << line.top;
        // The first dark column may lie up to 3 pixels right of the line's start.
        EXPECT_LE(first, line.left + 3) << line.top;
        EXPECT_LT(last, 192) << line.top;
    }
    // Nothing is painted outside the three lines.
    EXPECT_EQ(darkColumns(picture, 0, 13).second, -1);
    // Rows 82 to 92 run to the last row of the 93-pixel-high box.
    EXPECT_EQ(darkColumns(picture, 82, 92).second, -1);
}

TEST(VersionBox, TheHelpMenuShowsItCentredAndAClickClosesIt)
{
    test::RecordingPrompt prompt;
    test::TempFolder folder;
    TestClock clock;
    EmulatedFtDriver driver{DefaultEmulatedSignal(), clock};
    MainWindowOptions options;
    options.settingsPath = folder.path(QStringLiteral("Korvexini.prf"));
    TFormMain window(driver, options);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.state().firstIdle; }, 30000));
    auto* box = window.findChild<TFormVersion*>();
    ASSERT_NE(box, nullptr);

    bool shown = false;
    QPoint offset;
    // The queued call runs once an event loop turns while the box is up; it records the box's
    // visibility and its offset from the window's centre, then clicks inside the box to close it,
    // and only then does trigger return.
    QTimer::singleShot(0, box, [&] {
        shown = box->isVisible();
        offset = box->geometry().center() - window.geometry().center();
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(150, 85));
    });
    ASSERT_TRUE(window.MenuHelpVersion->isEnabled());
    window.MenuHelpVersion->trigger();
    EXPECT_TRUE(shown);
    EXPECT_LE(std::abs(offset.x()), 2);
    EXPECT_LE(std::abs(offset.y()), 2);
    EXPECT_FALSE(box->isVisible());
    // Focus is expected to return to the main window once the box closes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 30000));
    EXPECT_TRUE(prompt.shown().empty());
}

} // namespace
} // namespace korvex
