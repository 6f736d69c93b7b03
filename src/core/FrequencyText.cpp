// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FrequencyText.h"

#include "core/TextFunctions.h"

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

constexpr int kUsualDecimals = 3;
constexpr double kNarrowestUsualWidth = 0.01;
constexpr int kSignificantDigits = 2;
// The narrowest line width of the unit (1.25 samples per second over 262144 samples) needs 7.
constexpr int kMostDecimals = 12;

} // namespace

int FrequencyDecimals(double lineWidth)
{
    if (!(lineWidth > 0.0) || !std::isfinite(lineWidth) || lineWidth >= kNarrowestUsualWidth)
        return kUsualDecimals;
    const int leadingDigit = static_cast<int>(std::floor(std::log10(lineWidth)));
    return std::min(kMostDecimals, kSignificantDigits - 1 - leadingDigit);
}

QString FormatFrequency(double hz, double lineWidth)
{
    return FormatPicture(hz, FrequencyDecimals(lineWidth));
}

} // namespace korvex
