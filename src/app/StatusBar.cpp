// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace korvex {

namespace {

// During a fast measurement the sample readout changes with every batch of records; the
// bar shows the latest text this often instead of repainting for each.
constexpr int kRepaintIntervalMs = 50;

} // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    // Qt fills the area behind the panels and the 2-pixel gaps between them with the palette
    // background.
    setAutoFillBackground(true);
    // Single-shot timer: the first change starts it, and later changes within 50 ms add nothing.
    // The bar repaints at most every 50 ms, showing the latest text.
    m_repaint.setSingleShot(true);
    m_repaint.setInterval(kRepaintIntervalMs);
    connect(&m_repaint, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void StatusBar::scheduleRepaint()
{
    // The timer is not restarted while active; otherwise a steady stream of changes would keep
    // pushing the repaint back.
    if (!m_repaint.isActive())
        m_repaint.start();
}

int StatusBar::textWidth(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text);
}

void StatusBar::setPanelText(int index, const QString& text)
{
    // Indexes out of range are ignored.
    if (index < 0 || index >= kPanelCount)
        return;
    m_texts[index] = text;
    // The tooltip is refreshed at once because it depends on the shortened text; only the paint is
    // deferred.
    refreshToolTip();
    scheduleRepaint();
}

void StatusBar::setPanelWidth(int index, int width)
{
    if (index < 0 || index >= kPanelCount)
        return;
    m_widths[index] = width;
    refreshToolTip();
    scheduleRepaint();
}

void StatusBar::setPanel(int index, const QString& text, int width)
{
    if (index < 0 || index >= kPanelCount)
        return;
    m_texts[index] = text;
    m_widths[index] = width;
    refreshToolTip();
    scheduleRepaint();
}

StatusBar::Widths StatusBar::WidthsShown(const Widths& wanted, int barWidth)
{
    Widths shown = wanted;
    int missing = 0;
    for (const int width : wanted)
        missing += width;
    missing -= barWidth;
    for (int i = 0; i < kPanelCount - 1 && missing > 0; ++i) {
        // Each of the first two panels, in index order, gives up only what it has above
        // kNarrowestPanel. Example: wanted {100, 80, 50} on a 200-pixel bar leaves 30 missing;
        // panel 0 gives up clamp(76, 0, 30) = 30 and becomes 70.
        const int given = std::clamp(shown[i] - kNarrowestPanel, 0, missing);
        shown[i] -= given;
        missing -= given;
    }
    // The last panel takes the rest of the bar, as a status bar's last panel does.
    int left = 0;
    for (int i = 0; i < kPanelCount - 1; ++i)
        left += shown[i];
    // The last panel is never narrower than wanted, even when the bar is too small: {50, 50, 50}
    // on 300 gives it 200, and on 100 it stays 50.
    shown[kPanelCount - 1] = std::max(shown[kPanelCount - 1], barWidth - left);
    return shown;
}

int StatusBar::textRoom(int panelWidth) const
{
    // The text stands 3 pixels inside the panel's left edge and 4 inside its right one.
    return panelWidth - 7;
}

QString StatusBar::shownText(int index) const
{
    if (index < 0 || index >= kPanelCount)
        return {};
    // The widths are worked out again against the current widget width on every call.
    const int room = textRoom(WidthsShown(m_widths, this->width())[index]);
    ShownText& last = m_shown[index];
    // The text, room and font together key the cached elision, so elidedText only runs again when
    // one of them changes.
    if (last.room != room || last.text != m_texts[index] || last.font != font()) {
        last.text = m_texts[index];
        last.room = room;
        last.font = font();
        last.shown = fontMetrics().elidedText(last.text, Qt::ElideRight, room);
    }
    return last.shown;
}

void StatusBar::refreshToolTip()
{
    // A shortened panel is read whole in the tooltip.
    QStringList whole;
    for (int i = 0; i < kPanelCount; ++i) {
        // Only non-empty panels whose shown text differs from the whole text are listed.
        if (!m_texts[i].isEmpty() && shownText(i) != m_texts[i])
            whole << m_texts[i];
    }
    // With nothing shortened the list is empty, and so the bar has no tooltip.
    setToolTip(whole.join(QLatin1Char('\n')));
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
    const Widths widths = WidthsShown(m_widths, this->width());
    int left = 0;
    for (int i = 0; i < kPanelCount; ++i) {
        const int width = widths[i];
        // Two pixels are left between panels. The dark top and left edges with the light bottom
        // and right edges make the panel look sunken.
        const QRect panel(left, 0, width - 2, height());
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawLine(panel.topLeft(), panel.topRight());
        painter.drawLine(panel.topLeft(), panel.bottomLeft());
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(panel.bottomLeft(), panel.bottomRight());
        painter.drawLine(panel.topRight(), panel.bottomRight());
        painter.setPen(pal.color(QPalette::WindowText));
        // The 3-pixel left inset, plus the 2 cut off the right both here and above, gives the 7
        // pixels textRoom subtracts.
        painter.drawText(panel.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         shownText(i));
        left += width;
    }
}

void StatusBar::resizeEvent(QResizeEvent*)
{
    // A new width changes the shown widths and so which texts are shortened; Qt repaints on its
    // own after a resize.
    refreshToolTip();
}

void StatusBar::mousePressEvent(QMouseEvent* event)
{
    // Only the left button emits clicked().
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

} // namespace korvex
