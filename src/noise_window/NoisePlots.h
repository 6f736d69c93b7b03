// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "noise/CodeHistogram.h"
#include "noise/NoiseAnalysis.h"

class QCustomPlot;

namespace korvex {

// The histogram as bars (one per code, or grouped to fit the plot's width) about the mean,
// with a Gaussian of the same mean and RMS over it.
void DrawHistogram(QCustomPlot& plot, const CodeHistogram& histogram, const NoiseFigures& figures);
// The Allan deviation on log-log axes, with the white-noise slope through its first point.
void DrawAllan(QCustomPlot& plot, const NoiseFigures& figures);
// The trend's mean (left axis) and RMS noise (right axis) against time.
void DrawTrend(QCustomPlot& plot, const NoiseFigures& figures);

} // namespace korvex
