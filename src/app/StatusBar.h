// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "messages/StatusPanels.h"

#include <QFont>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>

namespace korvex {

// The main window's status bar: three fixed-width text panels, placed by the window itself.
class StatusBar : public QWidget, public StatusPanels
{
    Q_OBJECT

public:
    static constexpr int kPanelCount = 3;
    static constexpr int kHeight = 20;

    explicit StatusBar(QWidget* parent = nullptr);

    int textWidth(const QString& text) const override;
    void setPanelText(int index, const QString& text) override;
    void setPanelWidth(int index, int width) override;
    void setPanel(int index, const QString& text, int width) override;

    QString panelText(int index) const;
    int panelWidth(int index) const;

    // The widths the panels are drawn with on a bar `barWidth` wide. While the three fit, each
    // panel is as wide as set (the last takes the rest). When they do not, the details panel
    // keeps its width and the unit panel, then the state panel, give up what is missing (down
    // to kNarrowestPanel); their texts are then shortened with "…" and shown whole in the
    // bar's tooltip.
    using Widths = std::array<int, kPanelCount>;
    static Widths WidthsShown(const Widths& wanted, int barWidth);
    static constexpr int kNarrowestPanel = 24;
    // The text a panel shows in its width: whole, or cut with "…" where it does not fit.
    QString shownText(int index) const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRepaint();
    void refreshToolTip();
    int textRoom(int panelWidth) const;

    // Each panel's last shortened text: the tooltip is refreshed for every text and width
    // set, and a panel whose text, room and font stayed the same is not laid out again.
    struct ShownText
    {
        QString text;
        int room = 0;
        QFont font;
        QString shown;
    };

    std::array<QString, kPanelCount> m_texts;
    mutable std::array<ShownText, kPanelCount> m_shown;
    QTimer m_repaint; // texts that change hundreds of times a second repaint a few times
    std::array<int, kPanelCount> m_widths{50, 50, 50};
};

} // namespace korvex
