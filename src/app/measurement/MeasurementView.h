// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace korvex {

// What a measurement run shows beyond the status texts and message boxes: the main window on
// screen, the terminal in the command-line tool.
class MeasurementView
{
public:
    virtual ~MeasurementView() = default;

    // The start button becomes the stop button and the other commands are locked, or back.
    virtual void showRunningLook() = 0;
    virtual void showIdleLook() = 0;
    // Empty graphs and "---" readouts while a new measurement is under way.
    virtual void showEmptyResults() = 0;
    // The stream has started: refresh the title (keeping it unless it names a save file).
    virtual void showStarted() = 0;
    // Samples received so far of the total.
    virtual void showProgress(int32_t received, int32_t total) = 0;
    // A record at an end of the converter's range has arrived: the input clips. The run goes
    // on and ends with the level warning; this says so at once, so a long run can be stopped
    // and the level fixed. Called once per run.
    virtual void showInputClipped() = 0;
    // Draw the graphs for what is present, then fill the peak and RMS readouts.
    virtual void redraw() = 0;
    virtual void showPeakReadout() = 0;
    virtual void showRmsReadout() = 0;
    // The data was saved automatically, or not: the title names the file or marks the data
    // unsaved (MainWindowTitle).
    virtual void showTitle() = 0;
};

} // namespace korvex
