// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/TmyPrint.h"

#include "graphs/SpectrumPlot.h"
#include "graphs/TGraph_FFT.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <cstdlib>

namespace korvex {
namespace {

// Point size of the text block, turned into printer pixels at the device's vertical resolution in
// writeTextBlock.
constexpr int32_t kTextPoints = 12;
constexpr float kLineSpacing = 1.5f; // line step in font heights
// Used only when there is no primary screen.
constexpr qreal kAssumedScreenPixelsPerInch = 96.0;

// The screen's pixels per inch: the axis labels' sizes, measured on the screen, are scaled by
// the printer's resolution over this.
qreal screenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInchY() : kAssumedScreenPixelsPerInch;
}

// The graph copied one to one, with a black frame one pixel outside it.
void copyGraph(QPainter& canvas, const QImage& bitmap, const GraphRect& graph)
{
    canvas.drawImage(QPoint(graph.left, graph.top), bitmap);
    const int32_t outerWidth = graph.width() + 2;
    const int32_t outerHeight = graph.height() + 2;
    // The +2 in outerWidth and outerHeight covers one frame pixel on each side of the graph.
    canvas.fillRect(graph.left - 1, graph.top - 1, outerWidth, 1, Qt::black);
    canvas.fillRect(graph.left - 1, graph.bottom, outerWidth, 1, Qt::black);
    canvas.fillRect(graph.left - 1, graph.top - 1, 1, outerHeight, Qt::black);
    canvas.fillRect(graph.right, graph.top - 1, 1, outerHeight, Qt::black);
}

} // namespace

ReportPage PageOf(QPagedPaintDevice& device)
{
    const QPageLayout layout = device.pageLayout();
    // paintRect is the page less its margins, given in the layout's orientation, so width and
    // height swap between portrait and landscape.
    const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    return {&device, static_cast<int32_t>(std::lround(printable.width())),
            static_cast<int32_t>(std::lround(printable.height())),
            layout.orientation() == QPageLayout::Landscape};
}

// Holds references: the graph drawer and the settings must outlive this object.
TmyPrint::TmyPrint(TGraph_FFT& graph, const ReportPage& page, const AnalysisSettings& settings)
    : m_graph(graph), m_page(page), m_settings(settings)
{
}

PageMetrics TmyPrint::metrics() const
{
    return {m_page.device->logicalDpiX(), m_page.device->logicalDpiY(), m_page.printableWidthMm,
            m_page.printableHeightMm, m_page.landscape};
}

bool TmyPrint::PrintReport(const ReportInput& input)
{
    if (m_page.device == nullptr)
        return false;
    const PageMetrics page = metrics();
    // Axis labels measured on screen are scaled by printer dots over screen pixels; a 600 dpi
    // printer with a 96 ppi screen gives 6.25.
    const float scale = static_cast<float>(page.dotsPerInchY / screenPixelsPerInch());
    const bool withWave = m_settings.fWaveGraph != 0;
    const ReportLayout layout = LayOutReport(page, withWave);
    // A printable area too small for the margins gives a zero or negative graph size, refused
    // before any bitmap is made.
    if (layout.graphWidth <= 0 || layout.graphHeight <= 0)
        return false;
    QImage bitmap(layout.graphWidth, layout.graphHeight, QImage::Format_RGB32);
    // A null image means the graph bitmap could not be allocated.
    if (bitmap.isNull())
        return false;

    // Both graphs go through the one bitmap, the waveform first.
    if (withWave)
        m_graph.DrawWaveForPrint(bitmap, input.withReference);
    else
        m_graph.DrawSpectrumForPrint(bitmap, input.withReference);
    QPainter canvas;
    // When the painter cannot begin, the bitmap has been drawn but nothing reaches the page.
    if (!canvas.begin(m_page.device))
        return false;
    // The graphs go onto the page as they are: a lossy picture would blur the thin lines.
    canvas.setRenderHint(QPainter::LosslessImageRendering);
    if (withWave) {
        // The waveform must be copied onto the page before DrawSpectrumForPrint reuses the same
        // bitmap for the spectrum.
        copyGraph(canvas, bitmap, layout.wave);
        m_graph.PrintVoltLabels(canvas, scale, layout.wave);
        m_graph.PrintTimeLabels(canvas, scale, layout.wave);
        m_graph.DrawSpectrumForPrint(bitmap, input.withReference);
    }
    copyGraph(canvas, bitmap, layout.spectrum);
    m_graph.PrintFreqLabels(canvas, scale, layout.spectrum);
    m_graph.PrintDBLabels(canvas, scale, layout.spectrum);
    // The text block is written last, after both graphs and their axis texts.
    writeTextBlock(canvas, layout, input);
    // For a printer, ending the painter completes the page, so its result is PrintReport's result.
    return canvas.end();
}

void TmyPrint::writeTextBlock(QPainter& canvas, const ReportLayout& layout,
                              const ReportInput& input) const
{
    canvas.setBrush(Qt::white);
    canvas.setPen(Qt::black);
    QFont font = QGuiApplication::font();
    // Font height in printer pixels, from the device's vertical resolution.
    const int32_t fontHeight = PointsToPixels(kTextPoints, m_page.device->logicalDpiY());
    font.setPixelSize(fontHeight);
    canvas.setFont(font);
    // The line step is 1.5 font heights, rounded; a 100-pixel font gives a 150-pixel step. abs
    // keeps the step from being negative.
    const int32_t step =
        std::abs(static_cast<int32_t>(std::lround(static_cast<double>(kLineSpacing) * fontHeight)));
    const QFontMetrics metrics = canvas.fontMetrics();
    // drawText places text by its baseline, so the ascent is added to put the text's top at the
    // current point.
    const QPoint toBaseline(0, metrics.ascent());
    const auto widthOf = [&metrics](const QString& text) {
        return static_cast<int32_t>(metrics.horizontalAdvance(text));
    };
    // The room runs from the text block's left edge to the right margin; WrapReportLine cuts lines
    // to fit it.
    const int32_t room = layout.textRight - layout.text.x();
    QPoint at = layout.text;
    // A line too long for the page (a deep data file path) goes on under its label.
    const auto write = [&](const QString& line) {
        const WrappedText wrapped = WrapReportLine(line, widthOf, room);
        for (qsizetype i = 0; i < wrapped.lines.size(); ++i) {
            canvas.drawText(at + toBaseline + QPoint(i == 0 ? 0 : wrapped.indent, 0),
                            wrapped.lines[i]);
            // Each wrapped piece takes a full step, so the next report line starts below all of a
            // long line's pieces.
            at.ry() += step;
        }
    };
    for (const QString& line : ReportTextLines(input))
        write(line);
    const QString reference = ReportReferenceLine(input);
    if (!reference.isEmpty()) {
        // The pen changes only after the fourteen lines, so those stay black and the reference
        // line alone takes its colour.
        canvas.setPen(QColor(ReferenceCurveColorOnWhite(input.settings)));
        write(reference);
    }
}

} // namespace korvex
