// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TFormMain.h"
#include "graphs/PaintBox.h"
#include "support/EventLoop.h"
#include "support/PdfTools.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/EmulatorClock.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <new>

namespace korvex {
namespace {

class PrintCommandTest : public ::testing::Test
{
protected:
    // SetUp runs after the members are built, so the driver already holds this clock when its step
    // is set; each test then starts measuring with that step.
    void SetUp() override { clock.setStepPerReading(5'000'000); }

    // Each window keeps its settings in the test's own temporary folder, so no test reads
    // another's saved choices. The optional hook is passed on as the window's beforeCreate
    // callback.
    std::unique_ptr<TFormMain> openWindow(std::function<void(const QString&)> beforeCreate = {})
    {
        MainWindowOptions options;
        options.settingsPath = folder.path(QStringLiteral("Korvexini.prf"));
        options.beforeCreate = std::move(beforeCreate);
        auto window = std::make_unique<TFormMain>(driver, options);
        // This is EXPECT rather than ASSERT, so a startup that never reaches its first idle still
        // returns the window and lets the test fail on its own checks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->state().firstIdle; }, 30000));
        // Set only after the first idle, so the data count used by every test here is 4096; the
        // report check below expects "データ数：4096".
        window->state().settings.DataCountMax = 4096;
        return window;
    }

    // An ASSERT failing in this void helper returns only from the helper, so the calling test goes
    // on with whatever state the window has.
    static void measure(TFormMain& window)
    {
        window.MeasureStartBtn->click();
        ASSERT_TRUE(test::RunEventLoopUntil([&] { return !window.state().measuring; }, 30000));
        ASSERT_TRUE(window.state().dataPresent);
    }

    // The next print dialog is confirmed with printing to this PDF file.
    void printToFile(const QString& pdf)
    {
        // The path is captured by value because the callback runs later, when the next print
        // dialog is answered.
        prompt.answerPrinter([pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        });
    }

    test::RecordingPrompt prompt;
    test::TempFolder folder;
    TestClock clock;
    // Members are built in declaration order, so the clock must be declared above the driver that
    // takes it in its initializer.
    EmulatedFtDriver driver{DefaultEmulatedSignal(), clock};
};

// Both print commands stay enabled without data; the check for data is made only when the command
// runs.
TEST_F(PrintCommandTest, WithoutDataPrintSaysSoAndShowsNoDialog)
{
    auto window = openWindow();
    EXPECT_TRUE(window->MenuFilePrint->isEnabled());
    EXPECT_TRUE(window->MenuFilePrintSetting->isEnabled());
    window->MenuFilePrint->trigger();
    // Exactly one prompt means the error box was the only thing shown, with no print dialog after
    // it.
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("データがありません"));
    EXPECT_EQ(prompt.shown()[0].icon, PromptIcon::Error);
}

TEST_F(PrintCommandTest, PrintingToAFileWritesOnePageWithTheReadoutsTheWindowShows)
{
    auto window = openWindow();
    measure(*window);
    // The report prints the readout as it stands, here one line past the largest peak.
    window->PeakFwdBtn->click();
    // Copies are taken before printing so the comparison at the end can prove the window's bitmaps
    // were left untouched.
    const QImage spectrumOnScreen = window->PaintBox1->screen().copy();
    const QImage waveOnScreen = window->PaintBox3->screen().copy();

    const QString pdf = folder.path(QStringLiteral("report.pdf"));
    // The answer must be registered before the trigger, because the dialog is answered while the
    // command runs.
    printToFile(pdf);
    window->MenuFilePrint->trigger();
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].kind, QStringLiteral("print"));

    EXPECT_TRUE(test::PdfInfo(pdf).contains(QStringLiteral("Pages:           1\n")));
    const QString text = test::PdfText(pdf);
    // Each expected line is built from the window's current text, so the report must match what
    // the screen shows rather than a fixed value.
    for (const QString& line :
         {QStringLiteral("< Korvex >"), QStringLiteral("データ数：4096"),
          QStringLiteral("サンプリング：31250sps"), QStringLiteral("周波数分解能：7.629Hz"),
          QStringLiteral("ピーク値[") + window->LabelPeakVolt->text() + QStringLiteral("]：") +
              window->EditPeakVolt->text(),
          QStringLiteral("ピーク値[dBV]：") + window->EditPeakdB->text(),
          QStringLiteral("ピーク値[Hz]：") + window->EditPeakHz->text(),
          QStringLiteral("測定：") + window->state().autoSave.StartDateTime})
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    EXPECT_EQ(window->EditPeakHz->text(), QStringLiteral("1007.080"));

    // Printing paints into the report's own bitmap, never into the window's.
    EXPECT_EQ(window->PaintBox1->screen(), spectrumOnScreen);
    EXPECT_EQ(window->PaintBox3->screen(), waveOnScreen);
}

TEST_F(PrintCommandTest, PageSetUpChoicesHoldForTheNextPrint)
{
    auto window = openWindow();
    measure(*window);
    // The page setup dialog is answered with landscape only. The print that follows sets just the
    // format and file name, so the orientation can only come from what the window kept.
    prompt.answerPrinter(
        [](QPrinter& printer) { printer.setPageOrientation(QPageLayout::Landscape); });
    window->MenuFilePrintSetting->trigger();
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].kind, QStringLiteral("pagesetup"));

    const QString pdf = folder.path(QStringLiteral("wide.pdf"));
    printToFile(pdf);
    window->MenuFilePrint->trigger();
    // A page wider than it is tall shows that the landscape choice carried over into the next
    // print.
    EXPECT_TRUE(test::PdfInfo(pdf).contains(QStringLiteral("Page size:       842 x 595 pts")));
}

// No printer answer is registered here, so the print dialog is recorded but not confirmed, as the
// test name says.
TEST_F(PrintCommandTest, ACancelledPrintDialogPrintsNothing)
{
    auto window = openWindow();
    measure(*window);
    window->MenuFilePrint->trigger();
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].kind, QStringLiteral("print"));
    // The only proof that nothing was printed is that the temporary folder holds no PDF.
    EXPECT_EQ(QDir(folder.root()).entryList({QStringLiteral("*.pdf")}).size(), 0);
}

TEST_F(PrintCommandTest, AFileThatCannotBeWrittenIsReported)
{
    auto window = openWindow();
    measure(*window);
    // The folder named in the path does not exist, so the PDF cannot be created.
    printToFile(folder.path(QStringLiteral("no such folder/report.pdf")));
    window->MenuFilePrint->trigger();
    // The first prompt is the print dialog and the second is the failure report. The window stays
    // open, unlike the fatal case below.
    ASSERT_EQ(prompt.shown().size(), 2u);
    EXPECT_EQ(prompt.shown()[1].text, QStringLiteral("印刷できませんでした"));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(PrintCommandTest, AReportThatCannotBeCreatedIsFatalAndClosesTheWindow)
{
    // The hook receives each name before that object is made, and throws only for the report
    // object, so everything before printing works normally.
    auto window = openWindow([](const QString& name) {
        if (name == QStringLiteral("TZF_Print"))
            throw std::bad_alloc();
    });
    measure(*window);
    const QString pdf = folder.path(QStringLiteral("report.pdf"));
    printToFile(pdf);
    window->MenuFilePrint->trigger();
    ASSERT_EQ(prompt.shown().size(), 2u);
    EXPECT_EQ(prompt.shown()[1].text, QStringLiteral("致命的なメモリエラーです:TZF_Print"));
    EXPECT_EQ(prompt.shown()[1].icon, PromptIcon::Error);
    // The fatal path hides the window, and no file is left behind.
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
} // namespace korvex
