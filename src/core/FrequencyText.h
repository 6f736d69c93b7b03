// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace korvex {

// Decimals for frequencies on a spectrum whose lines are `lineWidth` Hz apart: three, as the
// program has always written them, while the lines are 0.01 Hz or more apart; below that
// (slow rates, long records) as many as give the line width two significant digits, so
// neighbouring lines never read alike and the readout edits still hold the highest line. A width
// that is not a positive finite number gets three.
int FrequencyDecimals(double lineWidth);

// A frequency in Hz with FrequencyDecimals(lineWidth) decimals, without a unit.
QString FormatFrequency(double hz, double lineWidth);

} // namespace korvex
