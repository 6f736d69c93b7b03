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

// A data file's sample line: the text before its first comma as ParseInteger takes it, the
// text after that comma as ParseSingle takes it. On failure either value may have been set.
bool ParseCodeAndVolts(std::string_view line, int32_t& code, float& volts);

} // namespace korvex
