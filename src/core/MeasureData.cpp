// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MeasureData.h"

namespace korvex {

bool HasClippedCode(const TMeasureData& set)
{
    return HasClippedCode(set.codes, set.ad_dnum);
}

// A code beyond either end counts as clipped too: a data file may hold any int32, and such a
// code is no converter's reading.
bool HasClippedCode(const int32_t* codes, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (codes[i] <= 0 || codes[i] >= kMaxCode)
            return true;
    }
    return false;
}

} // namespace korvex
