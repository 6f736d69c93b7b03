// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metrics/DoubleRealFft.h"

#include <cstdint>
#include <vector>

namespace korvex {

// The power of every spectrum line of a record in V², computed apart from the display
// spectrum: DC removed, the 7-term Blackman-Harris window, the double-precision FFT. Line k
// (0 .. n/2) holds c·|X[k]|² / (n·sum w²) with c = 2 for the lines between DC and n/2 and
// c = 1 for those two, so that
//   - the lines of a tone's main lobe add up to its mean square (A²/2 for a peak A), wherever
//     the tone falls between two lines;
//   - for white noise every line holds the noise power in one line width (rate / n), and all
//     lines together hold the noise's mean square.
// The display window and its correction play no part.
//
// DC is the window-weighted mean sum(w·x) / sum(w): taking that level off leaves line 0 empty
// and, as a constant under the window has lines 0 .. 6 only, leaves nothing of the DC on the
// other lines. The plain mean would not do: a tone between two lines has a plain mean of its
// own, and a constant of that size taken off puts the window's DC lobe back on lines 1 .. 6,
// where a harmonic folded near DC is measured.
class LinePowerSpectrum
{
public:
    static constexpr int32_t kSmallestCount = 64;

    // False, with the powers emptied, for a count that is not a power of two from 64 to
    // 2^20 (too few lines to tell a tone's lobe from its neighbours).
    bool compute(const double* volts, int32_t count);

    // n/2 + 1 line powers of the last record computed.
    const std::vector<double>& powers() const { return m_powers; }
    // The DC level taken off the last record, in V.
    double dcVolts() const { return m_dc; }

private:
    bool prepare(int32_t count);

    DoubleRealFft m_fft;
    std::vector<double> m_window;
    double m_windowSum = 0.0;
    double m_windowSquares = 0.0;
    double m_dc = 0.0;
    std::vector<double> m_powers;
};

} // namespace korvex
