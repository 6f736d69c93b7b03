// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileStore.h"
#include "messages/Prompt.h"
#include "spectrum/SpectrumExport.h"
#include "spectrum/TFormSpectrum.h"

#include <QBuffer>
#include <QLabel>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>

#include <qcustomplot.h>

namespace korvex {
namespace {

// Exported pictures: the plot at this size in pixels, and the page at this resolution.
constexpr int kPictureWidth = 1600;
constexpr int kPictureHeight = 1000;
constexpr int kPdfResolution = 300;

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// Builds the one line of settings and results that paintPage prints as the second header line. The
// line width and the ENBW are both formatted with the line width as FormatFrequency's second
// argument, so they share its precision.
QString TFormSpectrum::settingsText() const
{
    const WelchSettings& settings = m_session.settings();
    const AveragedSpectrum& spectrum = m_session.spectrum();
    return QStringLiteral(
               "セグメント長 %1, オーバーラップ %2 %, 窓関数 %3, 平均化 %4, 平均回数 %5, "
               "線幅 %6, ENBW %7")
        .arg(settings.segmentLength)
        .arg(settings.overlapPercent)
        .arg(qt(SpectralWindowTitle(settings.window)))
        .arg(qt(AveragingKey(settings.averaging)))
        .arg(spectrum.averages)
        .arg(qt(FormatFrequency(spectrum.lineWidthHz, spectrum.lineWidthHz)))
        .arg(qt(FormatFrequency(spectrum.enbwHz, spectrum.lineWidthHz)));
}

// Hands the whole file to WriteFileAtomically in one call. If that fails, an error prompt names
// the path. The return value says whether the file was written, though the export commands here do
// not check it.
bool TFormSpectrum::writeExport(const QString& path, const QByteArray& bytes)
{
    if (WriteFileAtomically(path, bytes))
        return true;
    activePrompt().message(ProgramCaption(), path + QStringLiteral(" に書き込めませんでした。"),
                           PromptIcon::Error);
    return false;
}

// With an empty spectrum there are no values to write, so the command returns before any file
// dialog opens. An empty path from the dialog ends the command without writing.
void TFormSpectrum::ExportCsvClick()
{
    if (m_session.spectrum().empty())
        return;
    const QString path = activePrompt().saveFileName(QStringLiteral("CSV ファイル (*.csv)|*.csv"),
                                                     QStringLiteral("*.csv"));
    if (path.isEmpty())
        return;
    // The CSV gets the input name, settings, unit and count of non-finite samples along with the
    // values, so the file records the conditions it was measured under.
    SpectrumExportInfo info;
    info.input = m_session.name();
    info.settings = m_session.settings();
    info.unit = m_session.unit();
    info.nonFiniteSamples = m_session.nonFiniteSamples();
    writeExport(path, QByteArray::fromStdString(SpectrumCsv(info, m_session.spectrum())));
}

void TFormSpectrum::ExportPngClick()
{
    const QString path = activePrompt().saveFileName(QStringLiteral("PNG 画像 (*.png)|*.png"),
                                                     QStringLiteral("*.png"));
    if (path.isEmpty())
        return;
    // The PNG is first encoded into memory so that writeExport can write the file in one step. The
    // picture is always 1600 by 1000 pixels, whatever size the window has on screen.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Plot->toPixmap(kPictureWidth, kPictureHeight).save(&buffer, "PNG");
    writeExport(path, bytes);
}

void TFormSpectrum::ExportPdfClick()
{
    const QString path = activePrompt().saveFileName(QStringLiteral("PDF ファイル (*.pdf)|*.pdf"),
                                                     QStringLiteral("*.pdf"));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setTitle(windowTitle());
        // paintPage casts its painter back to QCPPainter for Plot->toPainter, so each caller must
        // pass a QCPPainter.
        QCPPainter painter(&writer);
        paintPage(painter, QRect(QPoint(0, 0), QSize(writer.width(), writer.height())));
    }
    writeExport(path, bytes);
}

void TFormSpectrum::PrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!activePrompt().choosePrinter(printer))
        return;
    QCPPainter painter;
    if (!painter.begin(&printer)) {
        activePrompt().message(ProgramCaption(), QStringLiteral("印刷を開始できませんでした。"),
                               PromptIcon::Error);
        return;
    }
    // paintRectPixels gives the printable area in device pixels, offset from the paper's corner.
    // The painter's origin is already at that area's top-left, so the rectangle is moved to (0, 0)
    // and keeps its size.
    paintPage(
        painter,
        printer.pageLayout()
            .paintRectPixels(printer.resolution())
            .translated(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()));
}

// One page: the title, the data, the settings and the marker readouts, then the plot below
// them at the page's resolution.
void TFormSpectrum::paintPage(QPainter& painter, const QRect& page)
{
    QFont font = painter.font();
    // The text size follows the page: one sixtieth of its height, but never below 10 pixels. For
    // example, a page 2400 pixels high gets 40-pixel text.
    font.setPixelSize(std::max(10, page.height() / 60));
    painter.setFont(font);
    const int lineHeight = painter.fontMetrics().lineSpacing();
    QStringList lines;
    lines << windowTitle() + QStringLiteral(": ") + SourceLabel->text() << settingsText()
          << Marker1Label->text() + QStringLiteral("    ") + Marker2Label->text() +
                 QStringLiteral("    ") + DeltaLabel->text();
    if (!HarmonicsLabel->text().isEmpty())
        lines << HarmonicsLabel->text().replace(QLatin1Char('\n'), QStringLiteral("   "));
    int y = page.top();
    for (const QString& line : lines) {
        painter.drawText(QRect(page.left(), y, page.width(), lineHeight), Qt::AlignLeft, line);
        y += lineHeight;
    }
    y += lineHeight / 2;
    // The plot is laid out at screen size and scaled to the page, so its fonts and pens keep
    // their proportions.
    const QRect plotArea(page.left(), y, page.width(), page.bottom() - y);
    // The plot is laid out 1600 pixels wide and scaled to fit the page. For example, a plot area
    // 3200 pixels wide gives a scale of 2. An area 1800 pixels high then gives a layout height of
    // 900, so the scaled plot fills exactly the space left under the header.
    const double scale = plotArea.width() / static_cast<double>(kPictureWidth);
    const int plotHeight = static_cast<int>(plotArea.height() / scale);
    painter.save();
    painter.translate(plotArea.topLeft());
    painter.scale(scale, scale);
    Plot->toPainter(static_cast<QCPPainter*>(&painter), kPictureWidth, plotHeight);
    painter.restore();
}

} // namespace korvex
