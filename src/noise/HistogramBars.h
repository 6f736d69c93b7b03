// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "noise/CodeHistogram.h"

#include <cstdint>
#include <vector>

namespace korvex {

// One bar of a histogram plot: `codesPerBar` codes from `firstCode` and their total count.
struct HistogramBar
{
    int32_t firstCode = 0;
    int64_t count = 0;
};

struct HistogramBars
{
    int32_t codesPerBar = 1;
    std::vector<HistogramBar> bars; // consecutive, from the lowest code that occurred
};

// The bars of a histogram: one per code while the codes that occur span at most `mostBars`,
// otherwise groups of the fewest whole codes that bring them within it.
HistogramBars GroupCodes(const std::vector<CodeCount>& counts, int32_t mostBars);

// The count a Gaussian of the given mean and RMS (in codes) expects in a bar of `codesPerBar`
// codes centred on `centre`, for `samples` samples: what the histogram is compared with.
double GaussianBarCount(double centre, double mean, double rms, int32_t codesPerBar,
                        int64_t samples);

} // namespace korvex
