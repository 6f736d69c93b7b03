// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/JsonNumber.h"

#include "core/ShortestNumber.h"

#include <charconv>
#include <cmath>
#include <string>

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
    // those digits (from_chars ignores the locale, as the digits do).
    const std::string digits = ShortestNumber(value);
    double nearest = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), nearest);
    return QJsonValue(nearest);
}

QJsonValue JsonNumber(const std::optional<double>& value)
{
    return value ? JsonNumber(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace korvex
