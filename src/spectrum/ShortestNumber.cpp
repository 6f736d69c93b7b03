// SPDX-License-Identifier: GPL-3.0-or-later
#include "spectrum/ShortestNumber.h"

#include <charconv>

namespace korvex {

std::string ShortestNumber(double value)
{
    // to_chars writes no terminating zero, so the text ends at written.ptr.
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

} // namespace korvex
