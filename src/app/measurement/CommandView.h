// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvex {

// What the file commands of the main window's menus show beyond the status texts and
// message boxes.
class CommandView
{
public:
    virtual ~CommandView() = default;

    // While a command's dialogs and file work run, the start button and the busy set are
    // disabled; afterwards they are enabled again and the start button has the focus.
    virtual void lockAll() = 0;
    virtual void unlockAll() = 0;
    // The main window takes the focus back after a file dialog.
    virtual void focusWindow() = 0;
    // Scales, layout, bitmap sizes and empty grids for the present settings, not yet on
    // screen.
    virtual void layOutGraphs() = 0;
    // The empty graphs on screen, with the scales and axis texts of what is left.
    virtual void showEmptyGraphs() = 0;
    // Draw the graphs for what is present, then fill the peak and RMS readouts.
    virtual void redraw() = 0;
    virtual void showPeakReadout() = 0;
    virtual void showRmsReadout() = 0;
    // "---" in the peak and RMS readouts.
    virtual void emptyReadouts() = 0;
    // The title for the present data and file (MainWindowTitle).
    virtual void showTitle() = 0;
    // The present data set changed: windows showing its figures follow.
    virtual void presentDataChanged() = 0;
};

} // namespace korvex
