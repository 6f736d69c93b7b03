// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

namespace korvex {

// Right and bottom are pulled in first, then left and top, so a frame larger than the area ends
// with its top-left corner visible: a 300-wide frame in an area from 0 to 199 is first moved to
// right 199 (left at -100), then to left 0.
QRect KeepInside(QRect frame, const QRect& available)
{
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    return frame;
}

QPoint PlaceBeside(const QRect& owner, const QSize& frameSize, const QRect& available, int gap)
{
    // QRect::right() is the last pixel inside, so the +1 puts the gap exactly between the two
    // frames.
    QRect right(QPoint(owner.right() + 1 + gap, owner.top()), frameSize);
    if (right.right() <= available.right())
        return KeepInside(right, available).topLeft();
    // The left candidate ends `gap` pixels before the owner's left edge.
    const QRect left(QPoint(owner.left() - gap - frameSize.width(), owner.top()), frameSize);
    if (left.left() >= available.left())
        return KeepInside(left, available).topLeft();
    // Neither side fits: the right-hand place is moved back inside the area.
    return KeepInside(right, available).topLeft();
}

void MoveBeside(QWidget& window, const QWidget& owner, int gap)
{
    const QRect ownerFrame = owner.frameGeometry();
    // The frame's thickness is taken from the owner, since a window not yet shown has no real
    // frame to measure.
    const QSize frameExtra = ownerFrame.size() - owner.geometry().size();
    window.adjustSize();
    const QSize frameSize = window.size() + frameExtra;
    const QScreen* screen = owner.screen();
    // With no screen the area is just the frame's own size at the origin, so KeepInside puts the
    // window at (0, 0).
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), frameSize);
    window.move(PlaceBeside(ownerFrame, frameSize, available, gap));
}

} // namespace korvex
