// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/JsonNumber.h"

#include <charconv>
#include <cmath>

namespace korvex {

QJsonValue JsonNumber(double value)
{
    // Qt writes a double in its shortest round-trip form.
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QJsonValue JsonNumber(float value)
{
    if (!std::isfinite(value))
        return QJsonValue(QJsonValue::Null);
    // The double nearest to the float's shortest decimal digits is written with exactly
    // those digits (to_chars and from_chars ignore the locale).
    char digits[32];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    double nearest = 0.0;
    std::from_chars(digits, end, nearest);
    return QJsonValue(nearest);
}

} // namespace korvex
