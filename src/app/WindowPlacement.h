// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace korvex {

// Where a window whose frame is `frameSize` goes beside the owner's frame `owner`, on a
// screen whose free area is `available`: `gap` pixels right of the owner when it fits there,
// else as far left of it, else moved back inside the screen (its top-left corner kept
// visible when it is larger than the screen). Answers the frame's top-left corner.
QPoint PlaceBeside(const QRect& owner, const QSize& frameSize, const QRect& available, int gap);

// `frame` moved the least to lie inside `available`; the top-left corner wins when it cannot
// fit.
QRect KeepInside(QRect frame, const QRect& available);

// Moves a top-level window, about to be shown for the first time, beside its owner on the
// owner's screen as PlaceBeside says. The frame is taken to be as thick as the owner's.
void MoveBeside(QWidget& window, const QWidget& owner, int gap);

} // namespace korvex
