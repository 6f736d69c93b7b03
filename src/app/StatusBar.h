// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "messages/StatusPanels.h"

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

    QString panelText(int index) const;
    int panelWidth(int index) const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void scheduleRepaint();

    std::array<QString, kPanelCount> m_texts;
    QTimer m_repaint; // texts that change hundreds of times a second repaint a few times
    std::array<int, kPanelCount> m_widths{50, 50, 50};
};

} // namespace korvex
