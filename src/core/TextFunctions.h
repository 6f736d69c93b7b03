// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

namespace korvex {

// The text after the last path separator; empty when there is none or the path ends with one.
QString FileNameOf(const QString& path);

// Removes every CR, then every LF, wherever they stand.
void StripCRLF(QString& text);

// Shortens a path for display to at most `maximum` characters by replacing folders in the
// middle with "..."; 0 (or less) leaves the path as it is.
QString ShortenPath(const QString& path, int maximum);

// The text before its first "."; the whole text when it has none.
QString TextBeforeDot(const QString& text);

// "0".."9", "A".."F" for 0..15 (of the low byte); "X" for anything else.
QString HexDigit(int32_t value);

// A number in fixed notation with `decimals` decimals, rounded, minus sign kept: the format
// pictures "0", "0.0", "0.00" and "0.000".
QString FormatPicture(double value, int decimals);

// The current local date and time as the program records a measurement start.
QString CurrentDateTimeText();

} // namespace korvex
