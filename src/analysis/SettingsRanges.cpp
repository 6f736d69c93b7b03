// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SettingsRanges.h"

#include <algorithm>

namespace korvex {
namespace {

// Window choices are 0..3; anything else is shown as 0.
constexpr int32_t kLastWindowFunc = 3;
constexpr int32_t kLargestDataCountItem = kDataCountItems - 1;

} // namespace

int32_t FreqEndItemForStart(int32_t startItem, int32_t endItem)
{
    // Example: start 11 with end item 5 (position 11) gives 11+1-6 = 6, which is position 12, one
    // above the start.
    if (startItem < endItem + kFreqEndFirstPosition)
        return endItem;
    return startItem + 1 - kFreqEndFirstPosition;
}

int32_t FreqStartItemForEnd(int32_t startItem, int32_t endItem)
{
    if (startItem < endItem + kFreqEndFirstPosition)
        return startItem;
    // Example: start 10 with end item 3 (position 9) gives 3+6-1 = 8, one below the end.
    return endItem + kFreqEndFirstPosition - 1;
}

int32_t DbBottomItemForTop(int32_t topItem, int32_t bottomItem)
{
    if (topItem < bottomItem + kDbBottomFirstPosition)
        return bottomItem;
    return topItem + 1 - kDbBottomFirstPosition;
}

int32_t DbTopItemForBottom(int32_t topItem, int32_t bottomItem)
{
    if (topItem < bottomItem + kDbBottomFirstPosition)
        return topItem;
    return bottomItem + kDbBottomFirstPosition - 1;
}

void FitToDialogLists(AnalysisSettings& s)
{
    if (s.DataCountSel < 0 || s.DataCountSel > kLargestDataCountItem)
        s.DataCountSel = kLargestDataCountItem;
    if (s.whichWindowFunc < 0 || s.whichWindowFunc > kLastWindowFunc)
        s.whichWindowFunc = 0;

    // The end is clamped first, so the start's upper bound can use it; an end at position 6 limits
    // the start to 0..5.
    s.index_FreqE =
        std::clamp(s.index_FreqE, kFreqEndFirstPosition, kFreqEndFirstPosition + kFreqEndItems - 1);
    s.index_FreqS = std::clamp(s.index_FreqS, 0, std::min(kFreqStartItems, s.index_FreqE) - 1);

    s.index_dB_min = std::clamp(s.index_dB_min, kDbBottomFirstPosition,
                                kDbBottomFirstPosition + kDbBottomItems - 1);
    // Only an absolute axis keeps a chosen top, which stays above the bottom; a relative one is
    // fixed at 0 dB.
    if (s.fAbsoGraph != 0)
        s.index_dB_max = std::clamp(s.index_dB_max, 0, std::min(kDbTopItems, s.index_dB_min) - 1);
    else
        s.index_dB_max = kRelativeDbTopPosition;
}

} // namespace korvex
