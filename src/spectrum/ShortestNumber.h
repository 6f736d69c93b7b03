// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace korvex {

// The shortest decimal text that reads back as exactly the same double ("0.1", "1e-07",
// "160.00000000000003"); "nan", "inf" and "-inf" for the values that are not finite.
std::string ShortestNumber(double value);

} // namespace korvex
