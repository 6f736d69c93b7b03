// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace korvex {

// Decimal digits with an optional sign, nothing else, within the 32-bit range.
bool ParseInteger(std::string_view text, int32_t& value);

// A decimal number with "." as the decimal point and an optional exponent ("1", "-0.5",
// "1.0", "3.0517578125E-5"); no blanks, no infinities.
bool ParseDecimal(std::string_view text, double& value);

// A decimal number as ParseDecimal takes it, held in single precision; false also when it
// lies beyond the single-precision range (it would become infinite).
bool ParseSingle(std::string_view text, float& value);

// Whether ParseSingle takes the text, without its value: the shape, and whether the value
// stays within the range, which the count of digits before the point decides for all but
// values from 10^38 to 10^39, values below 10^-306 and very long texts, which are converted.
bool IsSingleText(std::string_view text);

// A data file's sample line: the text before its first comma as ParseInteger takes it, the
// text after that comma as ParseSingle takes it. On failure either value may have been set.
bool ParseCodeAndVolts(std::string_view line, int32_t& code, float& volts);

// The same line taken as ParseCodeAndVolts takes it, for a reader that converts the codes
// again and keeps no voltage: the voltage's text is only checked (IsSingleText).
bool ParseCodeCheckingVolts(std::string_view line, int32_t& code);

} // namespace korvex
