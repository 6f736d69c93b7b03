// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/TmyPrint.h"

#include <QBuffer>
#include <QPageLayout>
#include <QString>

#include <memory>

class QPdfWriter;
class QPrinter;

namespace korvex {

// Resolution of a report printed to a PDF file.
constexpr int kPdfDotsPerInch = 600;

// Paper of the user's locale: Letter where it measures in US units, A4 elsewhere.
QPageSize LocalePageSize();

// The printer the print commands share: the system's default printer at its own resolution;
// with no printer installed, a PDF file on the locale's paper.
std::unique_ptr<QPrinter> CreateReportPrinter();

// A printer that writes the report to a PDF file on the locale's paper.
std::unique_ptr<QPrinter> CreatePdfPrinter(const QString& pdfFile,
                                           QPageLayout::Orientation orientation);

// Where a report goes for a printer as the user set it up. A real printer is painted on
// directly. A printer that prints to a file gets the page as a PDF at 600 dpi, made in
// memory and written as every file is (a temporary file, then renamed over the target), so a
// failed write leaves an existing file as it was.
class ReportOutput
{
public:
    explicit ReportOutput(QPrinter& printer);
    ~ReportOutput();
    ReportOutput(const ReportOutput&) = delete;
    ReportOutput& operator=(const ReportOutput&) = delete;

    ReportPage page() const;
    // After the report has been printed on page(): writes the PDF file. False when it could
    // not be written.
    bool finish();

private:
    QPrinter& m_printer;
    QString m_pdfFile; // empty for a real printer
    QBuffer m_pdfBytes;
    std::unique_ptr<QPdfWriter> m_pdfWriter;
};

} // namespace korvex
