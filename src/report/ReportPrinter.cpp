// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportPrinter.h"

#include "files/FileStore.h"
#include "messages/Prompt.h"

#include <QLocale>
#include <QPdfWriter>
#include <QPrinter>

namespace korvex {

// Only the US customary system gets Letter; metric locales and the UK imperial system both get A4.
QPageSize LocalePageSize()
{
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                         ? QPageSize::Letter
                         : QPageSize::A4);
}

std::unique_ptr<QPrinter> CreateReportPrinter()
{
    // HighResolution makes the printer report its device resolution, so the layout's
    // millimetre-to-pixel sums use real printer dots.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Without a printer Qt falls back to PDF output, on A4 whatever the locale.
    if (printer->outputFormat() == QPrinter::PdfFormat)
        printer->setPageSize(LocalePageSize());
    return printer;
}

std::unique_ptr<QPrinter> CreatePdfPrinter(const QString& pdfFile,
                                           QPageLayout::Orientation orientation)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdfFile);
    // The page size is set before the orientation; the orientation then turns that paper.
    printer->setPageSize(LocalePageSize());
    printer->setPageOrientation(orientation);
    return printer;
}

// Only a PDF printer with an output file name gets the in-memory writer. A real printer, or a PDF
// printer without a name, leaves m_pdfWriter null, so page() paints on the printer itself and
// finish() returns true without writing.
ReportOutput::ReportOutput(QPrinter& printer) : m_printer(printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return;
    m_pdfFile = printer.outputFileName();
    // The buffer is opened for writing before the writer is given it, so the writer's output
    // collects in memory.
    m_pdfBytes.open(QIODevice::WriteOnly);
    m_pdfWriter = std::make_unique<QPdfWriter>(&m_pdfBytes);
    m_pdfWriter->setResolution(kPdfDotsPerInch);
    // The writer copies the printer's page layout, so the PDF keeps the paper, margins and
    // orientation set on the printer.
    m_pdfWriter->setPageLayout(printer.pageLayout());
    m_pdfWriter->setCreator(ProgramCaption());
    m_pdfWriter->setTitle(printer.docName().isEmpty() ? ProgramCaption() : printer.docName());
}

ReportOutput::~ReportOutput() = default;

ReportPage ReportOutput::page() const
{
    if (m_pdfWriter)
        return PageOf(*m_pdfWriter);
    return PageOf(m_printer);
}

bool ReportOutput::finish()
{
    if (!m_pdfWriter)
        return true;
    // The buffer's whole contents go to the file in one write; its result is finish's result.
    return WriteFileAtomically(m_pdfFile, m_pdfBytes.data());
}

} // namespace korvex
