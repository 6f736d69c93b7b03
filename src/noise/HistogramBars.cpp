// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise/HistogramBars.h"

#include <algorithm>
#include <cmath>

namespace korvex {

HistogramBars GroupCodes(const std::vector<CodeCount>& counts, int32_t mostBars)
{
    HistogramBars result;
    if (counts.empty())
        return result;
    const int64_t first = counts.front().code;
    // The counts must be ascending, as CodeHistogram::counts gives them, since the span runs from
    // the first code to the last.
    const int64_t span = int64_t{counts.back().code} - first + 1;
    const int64_t bars = std::max<int64_t>(1, mostBars);
    // Codes per bar is the span over the bar limit rounded up, with a limit at or below zero taken
    // as 1. A span of 1000 in at most 300 bars gives 4 codes per bar and 250 bars.
    result.codesPerBar = static_cast<int32_t>((span + bars - 1) / bars);
    const int64_t barCount = (span + result.codesPerBar - 1) / result.codesPerBar;
    result.bars.resize(static_cast<size_t>(barCount));
    for (int64_t i = 0; i < barCount; ++i)
        result.bars[static_cast<size_t>(i)].firstCode =
            static_cast<int32_t>(first + i * result.codesPerBar);
    for (const CodeCount& c : counts)
        result.bars[static_cast<size_t>((c.code - first) / result.codesPerBar)].count += c.count;
    return result;
}

double GaussianBarCount(double centre, double mean, double rms, int32_t codesPerBar,
                        int64_t samples)
{
    if (!(rms > 0.0))
        return 0.0;
    const double pi = std::acos(-1.0);
    const double z = (centre - mean) / rms;
    // The count is the normal density at the centre times the bar's width in codes and the sample
    // count; an RMS at or below zero, or NaN, gives 0.
    return static_cast<double>(samples) * codesPerBar * std::exp(-0.5 * z * z) /
           (rms * std::sqrt(2.0 * pi));
}

} // namespace korvex
