// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/PeakCursor.h"

#include <algorithm>

namespace korvex {

// The bin is stored unclamped; the step methods pull it back into 1 .. binCount - 1.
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
    // A cursor at 0 or below lands on bin 1.
    m_cursorBin = std::max(m_cursorBin + 1, 1);
    return true;
}

bool PeakCursor::stepBack(int32_t binCount)
{
    // A cursor left beyond a shorter spectrum comes back to its last line.
    const int32_t target = std::min(m_cursorBin - 1, binCount - 1);
    // With 3 bins, cursor 5 goes to 2; cursor 1 stays, so bin 0 is never reached.
    if (m_cursorBin <= 1 || target < 1)
        return false;
    m_cursorBin = target;
    return true;
}

bool PeakCursor::stepBy(int32_t lines, int32_t binCount)
{
    if (binCount < 2)
        return false;
    // The 64-bit sum cannot overflow; cursor 3, lines -10 and 8 bins clamps to 1 and moves.
    const int64_t target =
        std::clamp<int64_t>(static_cast<int64_t>(m_cursorBin) + lines, 1, binCount - 1);
    if (target == m_cursorBin)
        return false;
    m_cursorBin = static_cast<int32_t>(target);
    return true;
}

bool PeakCursor::stepToPeak(const float* spectrum, int32_t binCount, int direction)
{
    if (binCount < 2 || spectrum == nullptr || direction == 0)
        return false;
    const int32_t last = binCount - 1;
    const int32_t step = direction > 0 ? 1 : -1;
    const int32_t start = std::clamp(m_cursorBin, 1, last);
    float valley = spectrum[start];
    for (int32_t k = start + step; k >= 1 && k <= last; k += step) {
        const float level = spectrum[k];
        valley = std::min(valley, level);
        const bool aboveLower = k == 1 || level >= spectrum[k - 1];
        const bool aboveUpper = k == last || level >= spectrum[k + 1];
        // A bin qualifies when neither neighbour is higher (the end bins compare inward only), its
        // level is positive and it reaches kPeakExcursion times the lowest level seen since start.
        if (aboveLower && aboveUpper && level > 0.0f && level >= kPeakExcursion * valley) {
            m_cursorBin = k;
            return true;
        }
    }
    return false;
}

bool PeakCursor::moveTo(int32_t bin, int32_t binCount)
{
    if (bin < 0 || binCount < 2)
        return false;
    // Negative bins are refused; bin 0 becomes 1 and bins past the end become binCount - 1.
    m_cursorBin = std::clamp(bin, 1, binCount - 1);
    return true;
}

} // namespace korvex
