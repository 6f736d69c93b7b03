// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ShortestNumber.h"

#include <charconv>

namespace korvex {
namespace {

template <typename Number> std::string ShortestText(Number value)
{
    char text[32];
    // With no format or precision, to_chars writes the shortest round-trip form; 32 characters
    // exceed the longest such text of a double.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

} // namespace

std::string ShortestNumber(double value)
{
    return ShortestText(value);
}

std::string ShortestNumber(float value)
{
    return ShortestText(value);
}

} // namespace korvex
