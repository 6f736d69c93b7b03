// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace korvex {

// Volts in V, mV, µV or nV, whichever keeps the number at 1 or more (nV below 1 µV), to
// `significantDigits` significant digits, trailing zeros kept: "12.30 mV" for
// 0.0123 V at four. Empty for a value that is not a number.
QString ScaledVoltsText(double volts, int significantDigits);

} // namespace korvex
