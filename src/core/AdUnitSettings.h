// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace korvex {

constexpr int32_t kRateIndexCount = 17;   // rate indices 0..16
constexpr int32_t kFastestRateIndex = 16; // 31250 samples per second

// The three values the user chooses for the KVX2200M. Copied by value.
struct AdUnitSettings
{
    int32_t spsSel = kFastestRateIndex; // rate index into the table of the chosen filter
    bool sinc3 = false;                 // true: Sinc3 filter; false: Sinc5+Sinc1
    int32_t ch_sel = 0;                 // input channel CH0 or CH1

    bool operator==(const AdUnitSettings& other) const
    {
        return spsSel == other.spsSel && sinc3 == other.sinc3 && ch_sel == other.ch_sel;
    }
    bool operator!=(const AdUnitSettings& other) const { return !(*this == other); }
};

} // namespace korvex
