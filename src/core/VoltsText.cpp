// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/VoltsText.h"

#include <algorithm>
#include <cmath>

namespace korvex {

QString ScaledVoltsText(double volts, int significantDigits)
{
    struct Scale
    {
        double from;
        double factor;
        const char* prefix;
    };
    // The first scale whose threshold the magnitude reaches is used; the last, from 0, takes
    // everything below 1 µV, while NaN fails every comparison and gets the empty text.
    static constexpr Scale kScales[] = {
        {1.0, 1.0, ""}, {1e-3, 1e3, "m"}, {1e-6, 1e6, "µ"}, {0.0, 1e9, "n"}};
    const double magnitude = std::fabs(volts);
    for (const Scale& scale : kScales) {
        if (magnitude >= scale.from) {
            const double scaled = volts * scale.factor;
            // Infinite and NaN values have no digits to count (their logarithm would not
            // convert to an int).
            const int digits = scaled == 0.0 || !std::isfinite(scaled)
                                   ? 0
                                   : static_cast<int>(std::floor(std::log10(std::fabs(scaled))));
            // For 0.0123 V at four digits: scaled 12.3, digits 1, decimals 4 - 1 - 1 = 2, giving
            // "12.30 mV"; four or more whole digits clamp to 0 decimals.
            const int decimals =
                std::clamp(significantDigits - 1 - digits, 0, significantDigits - 1);
            return QString::number(scaled, 'f', decimals) + QLatin1Char(' ') +
                   QString::fromUtf8(scale.prefix) + QLatin1Char('V');
        }
    }
    return {};
}

} // namespace korvex
