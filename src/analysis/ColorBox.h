// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TColor.h"

#include <QWidget>

#include <optional>

namespace korvex {

// A small box filled with one settings colour; a click on it asks for another.
class ColorBox : public QWidget
{
    Q_OBJECT

public:
    explicit ColorBox(QWidget* parent = nullptr);

    // Fills the whole box with the colour. Until the first colour the box shows the
    // dialog's background.
    void setColor(TColor color);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::optional<TColor> m_color;
};

} // namespace korvex
