// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/PaintBox.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace korvex {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The picture has one pixel per logical pixel. At a whole scale factor each becomes a
    // square of device pixels and stays sharp; at a fractional one (1.5) the nearest pixel
    // would make its one-pixel lines alternately one and two device pixels wide, so the
    // picture is scaled smoothly there.
    const qreal scale = painter.deviceTransform().m11();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != std::round(scale));
    painter.drawImage(event->rect(), m_screen, event->rect());
    if (m_markerX >= 0) {
        painter.setPen(QPen(QColor(220, 0, 0), 1, Qt::DashLine));
        painter.drawLine(m_markerX, 1, m_markerX, height() - 2);
    }
}

void PaintBox::setMarker(int x)
{
    if (x == m_markerX)
        return;
    m_markerX = x;
    update();
}

QImage& PaintBox::screen()
{
    matchScreenToSize();
    return m_screen;
}

void PaintBox::resizeEvent(QResizeEvent*)
{
    matchScreenToSize();
}

void PaintBox::matchScreenToSize()
{
    if (m_screen.size() == size())
        return;
    m_screen = QImage(size(), QImage::Format_RGB32);
    m_screen.fill(Qt::white);
}

void PaintBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit mouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

} // namespace korvex
