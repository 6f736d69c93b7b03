// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "graphs/PeakReadout.h"

#include <QString>

#include <array>
#include <cstdint>

namespace korvex {

class TMeasureState;

// What the report prints beside the graphs: the measurement, its analysis settings and the
// peak readout as the window shows it.
struct ReportInput
{
    int32_t dataCount = 0;  // N of the measurement
    QString rateText;       // name of the rate it was taken at
    QString resolutionText; // the frequency step, e.g. "0.119Hz"
    AnalysisSettings settings;
    AutoSaveSettings autoSave;  // start time and data file name
    TPeakReadout peak;          // the three readout texts and the amplitude's unit
    bool withReference = false; // the reference is drawn over the measurement
};

// The report of the present measurement with the readout the window shows.
ReportInput ReportInputOf(const TMeasureState& state, const TPeakReadout& peak);

constexpr int kReportLineCount = 14;

// The text block, line by line.
std::array<QString, kReportLineCount> ReportTextLines(const ReportInput& input);

} // namespace korvex
