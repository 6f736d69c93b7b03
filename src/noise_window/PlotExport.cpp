// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise_window/PlotExport.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <qcustomplot.h>

#include <algorithm>

namespace korvex {
namespace {

// The export is never smaller than 640 × 400 pixels, so a plot in a small window still gives a
// usable image, while a larger plot keeps its on-screen size.
QSize ExportSize(const QCustomPlot& plot)
{
    return {std::max(plot.width(), 640), std::max(plot.height(), 400)};
}

} // namespace

QByteArray PlotPng(QCustomPlot& plot)
{
    const QSize size = ExportSize(plot);
    const QPixmap pixmap = plot.toPixmap(size.width(), size.height());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return bytes;
}

QByteArray PlotPdf(QCustomPlot& plot)
{
    const QSize size = ExportSize(plot);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in this block so both are destroyed, the painter first,
        // before the bytes are returned; the page is only complete in the buffer once painting has
        // ended.
        QPdfWriter writer(&buffer);
        // This resolution matches the 0.75 factor below, so a 640 × 400 plot fills a 480 × 300
        // point page exactly.
        writer.setResolution(96);
        // 96 pixels to the inch: a pixel is 0.75 point.
        writer.setPageSize(QPageSize(QSizeF(size) * 0.75, QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Korvex"));
        QCPPainter painter(&writer);
        plot.toPainter(&painter, size.width(), size.height());
    }
    return bytes;
}

} // namespace korvex
