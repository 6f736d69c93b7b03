// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTestData.h"
#include "report/OffscreenGraphs.h"
#include "report/ReportPrinter.h"
#include "support/FileSizeLimit.h"
#include "support/PdfTools.h"
#include "support/TempFolder.h"

#include <QPrinter>

#include <gtest/gtest.h>

namespace korvex {
namespace {

class ReportOutputTest : public ::testing::Test
{
protected:
    ReportOutputTest() { scene.measure(4096, 1000.0, 1.0); }

    // printTo goes from a PDF printer, through ReportOutput and offscreen graphs of the scene, to
    // the printed report. Because of &&, finish is not called when PrintReport fails.
    bool printTo(const QString& pdf, QPageLayout::Orientation orientation)
    {
        const auto printer = CreatePdfPrinter(pdf, orientation);
        ReportOutput output(*printer);
        OffscreenGraphs graphs(scene.state);
        TmyPrint report(graphs.graph(), output.page(), scene.state.settings);
        return report.PrintReport(scene.input()) && output.finish();
    }

    test::ReportScene scene;
    test::TempFolder folder;
};

TEST_F(ReportOutputTest, APdfPageOnThePaperOfTheLocaleWithTheFourteenLines)
{
    const QString pdf = folder.path(QStringLiteral("report.pdf"));
    ASSERT_TRUE(printTo(pdf, QPageLayout::Portrait));
    // The size check matches pdfinfo's text, where A4 is 595 x 842 points.
    const QString info = test::PdfInfo(pdf);
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           1\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Page size:       595 x 842 pts (A4)")))
        << info.toStdString();

    const QString text = test::PdfText(pdf);
    int from = 0;
    // Each line is searched from where the previous one was found, so the lines must appear in
    // order. A missing line returns -1, fails, and leaves from where it was.
    for (const QString& line : ReportTextLines(scene.input())) {
        const int at = text.indexOf(line, from);
        EXPECT_GE(at, 0) << line.toStdString();
        from = std::max(from, at);
    }
    // These are axis labels of the spectrum graph, showing that the graphs carry their texts into
    // the PDF.
    EXPECT_TRUE(text.contains(QStringLiteral("1kHz")));
    EXPECT_TRUE(text.contains(QStringLiteral("-80dBV")));

    // The same path is printed again in landscape and overwrites the portrait file.
    ASSERT_TRUE(printTo(pdf, QPageLayout::Landscape));
    EXPECT_TRUE(test::PdfInfo(pdf).contains(QStringLiteral("Page size:       842 x 595 pts")));
}

// The right edge of the rightmost word on the page, in points, from pdftotext's word boxes.
double rightmostWordEdge(const QString& pdf)
{
    // pdftotext -bbox writes word boxes to stdout. Each xMax="..." value is parsed, and the
    // largest is kept. A value that fails to parse gives 0 and so never wins.
    const QString boxes = QString::fromUtf8(
        test::RunTool(KORVEX_PDFTOTEXT, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    double rightmost = 0.0;
    qsizetype from = 0;
    const QString key = QStringLiteral("xMax=\"");
    while ((from = boxes.indexOf(key, from)) >= 0) {
        from += key.size();
        rightmost = std::max(
            rightmost, boxes.mid(from, boxes.indexOf(QLatin1Char('"'), from) - from).toDouble());
    }
    return rightmost;
}

TEST_F(ReportOutputTest, LongPathsStayOnThePageAndTheReferenceIsNamed)
{
    // The long folder and file names force the file lines to wrap.
    const QString folderPath = QStringLiteral("/home/measurements/2026-december/station-4/");
    scene.state.autoSave.DataFileName = folderPath + QStringLiteral("vibration-run-0042.DTA");
    scene.state.refPresent = true;
    scene.state.refFileOfData = QStringLiteral("/home/reference/quiet-floor.DTA");
    const QString pdf = folder.path(QStringLiteral("report.pdf"));
    for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        ASSERT_TRUE(printTo(pdf, orientation));
        const double pageWidth = orientation == QPageLayout::Portrait ? 595.0 : 842.0;
        // Inside the 5 mm right margin, 14 pt.
        EXPECT_LE(rightmostWordEdge(pdf), pageWidth - 14.0) << orientation;
        const QString text = test::PdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("vibration-run-0042.DTA"))) << orientation;
        // The reference label and the file name may end up on different wrapped lines, so they are
        // looked for separately.
        EXPECT_TRUE(text.contains(QStringLiteral("参照データ：/home/reference/"))) << orientation;
        EXPECT_TRUE(text.contains(QStringLiteral("quiet-floor.DTA"))) << orientation;
    }
}

TEST(ReportLines, TheFileLineNamesTheFileThatHoldsTheData)
{
    TMeasureState state;
    state.autoSave.DataFileName = QStringLiteral("/d/spectrum.DTA"); // after an FFT export
    // Once the data is saved, the name of the file holding it replaces the data file name in use.
    state.dataSaved = true;
    state.dataFileOfData = QStringLiteral("/d/run.DTA");
    EXPECT_EQ(ReportTextLines(ReportInputOf(state, TPeakReadout{}))[13],
              QStringLiteral("ファイル名：/d/run.DTA"));
    state.dataSaved = false; // in no file: the data file in use, as before
    EXPECT_EQ(ReportTextLines(ReportInputOf(state, TPeakReadout{}))[13],
              QStringLiteral("ファイル名：/d/spectrum.DTA"));
}

TEST(ReportLines, ALongLineGoesOnUnderItsLabelWithEveryNameWhole)
{
    // Every character 10 wide, the full-width ones 20.
    const auto widthOf = [](const QString& text) {
        int32_t width = 0;
        for (const QChar c : text)
            width += c.unicode() > 0x7F ? 20 : 10;
        return width;
    };
    struct Case
    {
        const char* line;
        int32_t room;
        QStringList lines;
    };
    // The label ファイル名： is six wide characters, 120 in all, which is the indent. In the second
    // case, "/home/user/" brings the first line to 230, and adding "measurements/" would make 360,
    // more than 300. In the third case, the first line uses exactly 120 + 140 = 260.
    const Case cases[] = {
        {"ファイル名：/data/run.DTA", 400, {QStringLiteral("ファイル名：/data/run.DTA")}},
        {"ファイル名：/home/user/measurements/run-0042.DTA",
         300,
         {QStringLiteral("ファイル名：/home/user/"), QStringLiteral("measurements/"),
          QStringLiteral("run-0042.DTA")}},
        // A single name wider than the room is cut where it must be.
        {"ファイル名：/abcdefghijklmnopqrstuvwxyz",
         260,
         {QStringLiteral("ファイル名：/abcdefghijklm"), QStringLiteral("nopqrstuvwxyz")}},
    };
    for (const Case& c : cases) {
        const WrappedText wrapped = WrapReportLine(QString::fromUtf8(c.line), widthOf, c.room);
        EXPECT_EQ(wrapped.lines, c.lines) << c.line;
        if (wrapped.lines.size() > 1) {
            EXPECT_EQ(wrapped.indent, 120) << c.line; // under the text after "ファイル名："
        }
        // Each continuation line is checked with the indent added, because it starts under the
        // label's text.
        for (qsizetype i = 0; i < wrapped.lines.size(); ++i)
            EXPECT_LE(widthOf(wrapped.lines[i]) + (i == 0 ? 0 : wrapped.indent), c.room) << c.line;
    }
}

TEST_F(ReportOutputTest, AFailedWriteIsReportedAndLeavesTheOldFileAsItWas)
{
    const QString pdf = folder.write(QStringLiteral("old.pdf"), "the report of yesterday");
    {
        // While the limit object lives, writing the PDF must fail. The old file must survive
        // untouched, and no second file may be left in the folder.
        const test::FileSizeLimit fullDisk(4096);
        EXPECT_FALSE(printTo(pdf, QPageLayout::Portrait));
    }
    EXPECT_EQ(folder.read(QStringLiteral("old.pdf")), QByteArray("the report of yesterday"));
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files).size(), 1); // no temporary left
    // A folder that does not exist also makes printing fail.
    EXPECT_FALSE(printTo(folder.path(QStringLiteral("missing/report.pdf")), QPageLayout::Portrait));
}

TEST_F(ReportOutputTest, AFileGetsA600DpiPdfOfThePrintersPageAPrinterIsPaintedOnDirectly)
{
    const auto toFile =
        CreatePdfPrinter(folder.path(QStringLiteral("a.pdf")), QPageLayout::Landscape);
    // A printer writing to a file is given 1200 dpi, yet the report is painted on a separate 600
    // dpi device.
    toFile->setResolution(1200);
    const ReportOutput pdf(*toFile);
    const ReportPage pdfPage = pdf.page();
    ASSERT_NE(pdfPage.device, nullptr);
    EXPECT_NE(pdfPage.device, toFile.get());
    EXPECT_EQ(pdfPage.device->logicalDpiY(), 600);
    EXPECT_TRUE(pdfPage.landscape);
    // A4 less Qt's default margins of 10 points, on its side.
    EXPECT_EQ(pdfPage.printableWidthMm, 290);
    EXPECT_EQ(pdfPage.printableHeightMm, 203);

    QPrinter printer(QPrinter::HighResolution);
    // With no output file name, the report is painted on the printer itself.
    printer.setOutputFileName(QString());
    const ReportOutput direct(printer);
    EXPECT_EQ(direct.page().device, &printer);
}

} // namespace
} // namespace korvex
