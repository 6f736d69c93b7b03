// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvex {

// Longest text WriteThousandths produces (the largest double has 309 integer digits).
constexpr int kMaxThousandthsTextLength = 320;

// Writes a value with the picture "0.000" exactly as FormatPicture(value, 3) does (fixed
// notation, three decimals, the exact binary value rounded, ties away from zero) without its
// string work, for the tens of thousands of frequencies of an FFT file. Returns the end of
// the text; `out` needs room for kMaxThousandthsTextLength characters.
char* WriteThousandths(char* out, double value);

} // namespace korvex
