// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ColorBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace korvex {

ColorBox::ColorBox(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ColorBox::setColor(TColor color)
{
    // update() only schedules a repaint, so paintEvent draws the new colour later.
    m_color = color;
    update();
}

void ColorBox::paintEvent(QPaintEvent*)
{
    // Until a colour is set nothing is painted, so the parent's background shows through.
    if (!m_color)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(ColorToRgb(*m_color)));
}

void ColorBox::mousePressEvent(QMouseEvent* event)
{
    // Only the left button asks for another colour; other buttons are ignored.
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

} // namespace korvex
