// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/PrintedLabels.h"

#include <QPoint>

#include <cstdint>

namespace korvex {

// What the report's layout reads from the printer: its resolution in dots per inch, the size
// of the printable area in whole millimetres and the paper's orientation.
struct PageMetrics
{
    int32_t dotsPerInchX = 0;
    int32_t dotsPerInchY = 0;
    int32_t printableWidthMm = 0;
    int32_t printableHeightMm = 0;
    bool landscape = false;
};

// The places on the page, in printer pixels. The graph block is W wide and 3W/4 high; its
// left 15 mm hold the axis texts, the graphs fill the rest. The text block stands below the
// graphs on portrait paper and to their right on landscape paper.
struct ReportLayout
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t blockWidth = 0;  // W
    int32_t blockHeight = 0; // H
    int32_t graphX = 0;
    int32_t graphWidth = 0;
    int32_t graphHeight = 0; // of each graph
    GraphRect wave;          // only with the waveform shown
    GraphRect spectrum;
    QPoint text; // top-left corner of the first text line
    // The text block's lines end left of this, the right margin as wide as the left one.
    int32_t textRight = 0;
};

// Millimetres as printer pixels: round(mm / 25.4 * dots per inch).
int32_t MillimetresToPixels(int32_t millimetres, int32_t dotsPerInch);

// The layout of one page, with the waveform above the spectrum or the spectrum alone.
ReportLayout LayOutReport(const PageMetrics& page, bool withWave);

} // namespace korvex
