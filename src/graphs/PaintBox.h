// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

namespace korvex {

// A graph area of the main window. What is drawn into its screen image stays on screen; a
// paint event only copies the image, so repaints never redraw a curve.
class PaintBox : public QWidget
{
    Q_OBJECT

public:
    explicit PaintBox(QWidget* parent = nullptr);

    // The box's picture, as large as the box (a box resized while hidden gets its resize
    // event only when shown, so the picture follows the size here too). Call update() after
    // drawing into it.
    QImage& screen();
    const QImage& screen() const { return m_screen; }

    // A dashed vertical line at column x over the picture, marking the line the peak readout
    // shows; -1 for none. It is drawn over the copy on screen, never into the picture, so it
    // moves without a redraw and stays off the printed page.
    void setMarker(int x);
    int marker() const { return m_markerX; }

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void matchScreenToSize();

    QImage m_screen;
    int m_markerX = -1;
};

} // namespace korvex
