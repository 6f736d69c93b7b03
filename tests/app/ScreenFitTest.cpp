// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppSetup.h"
#include "app/StatusBar.h"
#include "app/WindowPlacement.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(WindowPlacement, ANewWindowStandsBesideItsOwnerAndOnTheScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize metrics(360, 420);
    struct Case
    {
        const char* what;
        QRect owner;
        QPoint topLeft;
    };
    // With an 8-pixel gap, the right side starts at 10 + 820 + 8 = 838. When that does not fit,
    // the left side is 560 − 8 − 360 = 192. When neither side fits, the window is pushed to the
    // screen's right edge at 1280 − 360 = 920. A low owner is lifted to 1024 − 420 = 604.
    const Case cases[] = {
        {"room on the right", QRect(10, 40, 820, 520), QPoint(838, 40)},
        // 1387 on a 1280-wide screen before: it goes to the owner's left instead.
        {"no room on the right", QRect(560, 40, 820, 520), QPoint(192, 40)},
        {"room on neither side", QRect(300, 40, 820, 520), QPoint(920, 40)},
        {"owner low on the screen", QRect(10, 800, 820, 520), QPoint(838, 604)},
    };
    for (const Case& c : cases) {
        const QPoint at = PlaceBeside(c.owner, metrics, screen, 8);
        EXPECT_EQ(at, c.topLeft) << c.what;
        EXPECT_TRUE(screen.contains(QRect(at, metrics))) << c.what;
    }
    // A window larger than the screen keeps its top-left corner on it.
    EXPECT_EQ(KeepInside(QRect(-50, -20, 1400, 1100), screen).topLeft(), QPoint(0, 0));
}

TEST(StatusBarPanels, TheDetailsStayWholeAndTheOthersGiveWay)
{
    using Widths = StatusBar::Widths;
    struct Case
    {
        const char* what;
        Widths wanted;
        Widths shown;
    };
    // The panels must fill 812. In the first case, 576 leaves 236 for the last panel. In the
    // second, 846 is 34 too wide, so the first panel drops to 132. In the third, 1044 is 232 too
    // wide: the first panel stops at 24 and the second gives up the remaining 90.
    const Case cases[] = {
        {"all fit: the last takes the rest", {166, 110, 300}, {166, 110, 536}},
        {"the unit panel gives way first", {166, 178, 502}, {132, 178, 502}},
        {"then the state panel", {166, 178, 700}, {24, 88, 700}},
    };
    for (const Case& c : cases) {
        const Widths shown = StatusBar::WidthsShown(c.wanted, 812);
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

TEST(StatusBarPanels, AShortenedTextIsReadWholeInTheTooltip)
{
    StatusBar bar;
    bar.resize(812, StatusBar::kHeight);
    const QString unit = QStringLiteral("KVX2200M/ V1.02/ 31250sps");
    // 120 wide digits cannot fit beside the unit text, so the details panel keeps its whole text
    // and the unit panel is shortened with an ellipsis.
    const QString details = QString(120, QLatin1Char('8'));
    bar.setPanelText(0, unit);
    bar.setPanelWidth(0, bar.textWidth(unit) + 10);
    bar.setPanelText(2, details);
    bar.setPanelWidth(2, bar.textWidth(details) + 10);
    EXPECT_EQ(bar.shownText(2), details);
    EXPECT_NE(bar.shownText(0), unit);
    EXPECT_TRUE(bar.shownText(0).endsWith(QChar(0x2026)));
    EXPECT_EQ(bar.toolTip(), unit);
    // A short details panel leaves room for the whole unit text again, and the tooltip is cleared.
    bar.setPanelText(2, QStringLiteral("short"));
    bar.setPanelWidth(2, 110);
    EXPECT_EQ(bar.shownText(0), unit);
    EXPECT_TRUE(bar.toolTip().isEmpty());
}

TEST(QtTexts, TheStandardDialogsSpeakJapanese)
{
    // The checks only mean anything once the Japanese translations are installed, so a failed
    // install stops the test.
    ASSERT_TRUE(InstallJapaneseQtTexts());
    // The texts of the file dialog's title, the buttons and the print dialog.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"),
              QStringLiteral("名前を付けて保存"));
    // Only a change from the English text is required here, not an exact wording.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
}

} // namespace
} // namespace korvex
