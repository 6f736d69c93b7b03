// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace korvex {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t skipDigits(std::string_view text, size_t pos)
{
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return pos;
}

} // namespace

bool ParseInteger(std::string_view text, int32_t& value)
{
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size() || skipDigits(text, pos) != text.size())
        return false;
    int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1)
            return false;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

bool ParseDecimal(std::string_view text, double& value)
{
    // Check the shape first: from_chars alone would also take "inf" and "nan".
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    const size_t numberStart = pos;
    const size_t integerEnd = skipDigits(text, pos);
    bool anyDigit = integerEnd > pos;
    pos = integerEnd;
    if (pos < text.size() && text[pos] == '.') {
        const size_t fractionEnd = skipDigits(text, pos + 1);
        anyDigit = anyDigit || fractionEnd > pos + 1;
        pos = fractionEnd;
    }
    if (!anyDigit)
        return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const size_t exponentEnd = skipDigits(text, exponent);
        if (exponentEnd == exponent)
            return false;
        pos = exponentEnd;
    }
    if (pos != text.size())
        return false;

    double magnitude = 0.0;
    const char* first = text.data() + numberStart;
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, magnitude, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    value = numberStart > 0 && text[0] == '-' ? -magnitude : magnitude;
    return true;
}

bool ParseSingle(std::string_view text, float& value)
{
    double number = 0.0;
    if (!ParseDecimal(text, number))
        return false;
    const auto single = static_cast<float>(number);
    if (!std::isfinite(single))
        return false;
    value = single;
    return true;
}

} // namespace korvex
