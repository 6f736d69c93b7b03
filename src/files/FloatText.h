// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvex {

// Longest text WriteFloatText produces ("-1.23456789012345E-45" has 21 characters).
constexpr int kMaxFloatTextLength = 24;

// Writes a single-precision value, widened to double, in the general format with 15
// significant digits that the data and FFT files use, and returns the end of the text:
// - rounded to 15 significant digits on the exact binary value, ties to even;
// - fixed notation for decimal exponents -4 .. 14 (0.0001 <= |v| < 1e15), otherwise one
//   digit, the further digits after a ".", "E", a "-" for a negative exponent and the
//   exponent without leading zeros (3.0517578125E-5);
// - trailing zeros and a trailing point dropped; zero of either sign is "0";
// - infinities and NaN as "INF", "-INF", "NAN" (the readers refuse them).
// `out` needs room for kMaxFloatTextLength characters; no terminating zero is written.
char* WriteFloatText(char* out, float value);

} // namespace korvex
