// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/PeakCursor.h"

#include <algorithm>

namespace korvex {

SpectrumPeak PeakCursor::showLargest(const float* spectrum, int32_t binCount)
{
    const SpectrumPeak peak = LargestPeak(spectrum, binCount);
    m_cursorBin = peak.bin;
    return peak;
}

bool PeakCursor::stepForward(int32_t binCount)
{
    if (m_cursorBin >= binCount - 1)
        return false;
    m_cursorBin = std::max(m_cursorBin + 1, 1);
    return true;
}

bool PeakCursor::stepBack(int32_t binCount)
{
    // A cursor left beyond a shorter spectrum comes back to its last line.
    const int32_t target = std::min(m_cursorBin - 1, binCount - 1);
    if (m_cursorBin <= 1 || target < 1)
        return false;
    m_cursorBin = target;
    return true;
}

bool PeakCursor::moveTo(int32_t bin, int32_t binCount)
{
    if (bin < 0 || binCount < 2)
        return false;
    m_cursorBin = std::clamp(bin, 1, binCount - 1);
    return true;
}

} // namespace korvex
