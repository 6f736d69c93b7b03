// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusBar.h"

#include <QMouseEvent>
#include <QPainter>

namespace korvex {

namespace {

// During a fast measurement the sample readout changes with every batch of records; the
// bar shows the latest text this often instead of repainting for each.
constexpr int kRepaintIntervalMs = 50;

} // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    m_repaint.setSingleShot(true);
    m_repaint.setInterval(kRepaintIntervalMs);
    connect(&m_repaint, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void StatusBar::scheduleRepaint()
{
    if (!m_repaint.isActive())
        m_repaint.start();
}

int StatusBar::textWidth(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text);
}

void StatusBar::setPanelText(int index, const QString& text)
{
    if (index < 0 || index >= kPanelCount)
        return;
    m_texts[index] = text;
    scheduleRepaint();
}

void StatusBar::setPanelWidth(int index, int width)
{
    if (index < 0 || index >= kPanelCount)
        return;
    m_widths[index] = width;
    scheduleRepaint();
}

QString StatusBar::panelText(int index) const
{
    return index >= 0 && index < kPanelCount ? m_texts[index] : QString();
}

int StatusBar::panelWidth(int index) const
{
    return index >= 0 && index < kPanelCount ? m_widths[index] : 0;
}

void StatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    int left = 0;
    for (int i = 0; i < kPanelCount; ++i) {
        // The last panel takes the rest of the bar, as a status bar's last panel does.
        const int width =
            i == kPanelCount - 1 ? std::max(m_widths[i], this->width() - left) : m_widths[i];
        const QRect panel(left, 0, width - 2, height());
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawLine(panel.topLeft(), panel.topRight());
        painter.drawLine(panel.topLeft(), panel.bottomLeft());
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(panel.bottomLeft(), panel.bottomRight());
        painter.drawLine(panel.topRight(), panel.bottomRight());
        painter.setPen(pal.color(QPalette::WindowText));
        painter.drawText(panel.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, m_texts[i]);
        left += m_widths[i];
    }
}

void StatusBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

} // namespace korvex
