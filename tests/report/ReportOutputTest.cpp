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
    const QString info = test::PdfInfo(pdf);
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           1\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Page size:       595 x 842 pts (A4)")))
        << info.toStdString();

    const QString text = test::PdfText(pdf);
    int from = 0;
    for (const QString& line : ReportTextLines(scene.input())) {
        const int at = text.indexOf(line, from);
        EXPECT_GE(at, 0) << line.toStdString();
        from = std::max(from, at);
    }
    EXPECT_TRUE(text.contains(QStringLiteral("1kHz")));
    EXPECT_TRUE(text.contains(QStringLiteral("-80dBV")));

    ASSERT_TRUE(printTo(pdf, QPageLayout::Landscape));
    EXPECT_TRUE(test::PdfInfo(pdf).contains(QStringLiteral("Page size:       842 x 595 pts")));
}

TEST_F(ReportOutputTest, AFailedWriteIsReportedAndLeavesTheOldFileAsItWas)
{
    const QString pdf = folder.write(QStringLiteral("old.pdf"), "the report of yesterday");
    {
        const test::FileSizeLimit fullDisk(4096);
        EXPECT_FALSE(printTo(pdf, QPageLayout::Portrait));
    }
    EXPECT_EQ(folder.read(QStringLiteral("old.pdf")), QByteArray("the report of yesterday"));
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files).size(), 1); // no temporary left
    EXPECT_FALSE(printTo(folder.path(QStringLiteral("missing/report.pdf")), QPageLayout::Portrait));
}

TEST_F(ReportOutputTest, AFileGetsA600DpiPdfOfThePrintersPageAPrinterIsPaintedOnDirectly)
{
    const auto toFile =
        CreatePdfPrinter(folder.path(QStringLiteral("a.pdf")), QPageLayout::Landscape);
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
    printer.setOutputFileName(QString());
    const ReportOutput direct(printer);
    EXPECT_EQ(direct.page().device, &printer);
}

} // namespace
} // namespace korvex
