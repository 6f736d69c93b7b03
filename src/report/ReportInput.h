// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "graphs/PeakReadout.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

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
    QString referenceFile;      // the reference's data file, when one is drawn
};

// The report of the present measurement with the readout the window shows.
ReportInput ReportInputOf(const TMeasureState& state, const TPeakReadout& peak);

constexpr int kReportLineCount = 14;

// The text block, line by line.
std::array<QString, kReportLineCount> ReportTextLines(const ReportInput& input);

// The line under the block that names the reference drawn over the measurement, written in
// the reference's colour; empty without a reference.
QString ReportReferenceLine(const ReportInput& input);

// A line of the text block cut into lines no wider than `maxWidth` as `widthOf` measures
// them. A line that fits stays whole. A longer one is cut after a "/" of its path, so that
// every folder and the file name stay whole where they can; the lines after the first are
// meant to be written `indent` to the right, under the text after the label's "：". Only a
// single name wider than the room is cut inside.
struct WrappedText
{
    QStringList lines;
    int32_t indent = 0;
};
WrappedText WrapReportLine(const QString& line,
                           const std::function<int32_t(const QString&)>& widthOf, int32_t maxWidth);

} // namespace korvex
