// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

namespace korvex {

// The small "about" box of the help menu: three painted lines and no controls. A click
// anywhere on it closes it.
class TFormVersion : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 192;
    static constexpr int kClientHeight = 93;

    explicit TFormVersion(QWidget* parent = nullptr);

    // The painted texts.
    static QString ProductName();
    static QString Version();
    static QString CompanyLine();
    static QString WebLine();

protected:
    void FormPaint();
    void FormClick();
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace korvex
