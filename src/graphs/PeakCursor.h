// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/SpectrumStats.h"

#include <cstdint>

namespace korvex {

// The spectrum line the peak readout shows: set on the largest line after each drawing,
// stepped line by line with the peak buttons, or placed by a click on the spectrum. It only
// ever stands on lines 1 .. n-1 of the spectrum it is used with, so the readout never reads
// outside the amplitudes or decibel values.
class PeakCursor
{
public:
    // Finds the largest of lines 1 .. n-1 and puts the cursor on it.
    SpectrumPeak showLargest(const float* spectrum, int32_t binCount);
    // One line up; false (nothing moves) at the last line n-1.
    bool stepForward(int32_t binCount);
    // One line down; false at line 1.
    bool stepBack(int32_t binCount);
    // `lines` lines up (positive) or down (negative), stopping at line 1 or n-1; false when
    // nothing moves.
    bool stepBy(int32_t lines, int32_t binCount);
    // To the nearest peak above (direction > 0) or below (direction < 0) the cursor: a line
    // at least as high as both neighbours that stands kPeakExcursion above the lowest line
    // between it and the cursor, so the ripple of the noise floor is passed over. False
    // (nothing moves) when there is none that way.
    bool stepToPeak(const float* spectrum, int32_t binCount, int direction);

    // How far a line must rise above the valley on the way to it to count as a peak: twice
    // the amplitude, 6 dB.
    static constexpr float kPeakExcursion = 2.0f;
    // Puts the cursor on a clicked line, clamped to 1 .. n-1; false for -1 (a click the axis
    // cannot map) or a spectrum without lines.
    bool moveTo(int32_t bin, int32_t binCount);

    int32_t cursorBin() const { return m_cursorBin; }

private:
    int32_t m_cursorBin = 0;
};

} // namespace korvex
