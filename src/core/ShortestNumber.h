// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace korvex {

// The shortest decimal text that reads back as exactly the same double ("0.1", "1e-07",
// "160.00000000000003"); "nan", "inf" and "-inf" for the values that are not finite. The
// text ignores the locale.
std::string ShortestNumber(double value);

// The same for a float: the shortest digits that read back as the same float ("0.1" for
// 0.1f, not the "0.10000000149011612" of the double it widens to).
std::string ShortestNumber(float value);

} // namespace korvex
