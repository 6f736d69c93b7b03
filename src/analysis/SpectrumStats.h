// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace korvex {

// Root of the sum of squares of lines 1 .. lineCount-1 (DC excluded), summed in single
// precision in ascending order, as the RMS readout shows it.
float SpectrumRms(const float* spectrum, int32_t lineCount);

// Frequency of spectrum line k in Hz as the readouts and the FFT file state it: the product
// k * deltaF taken in double precision, where it is exact, so both show the same digits.
inline double LineFrequency(int32_t line, float deltaF)
{
    return static_cast<double>(line) * static_cast<double>(deltaF);
}

struct SpectrumPeak
{
    int32_t bin = 1;
    float amplitude = 0.0f;
};

// The largest line of 1 .. lineCount-1. A line wins only when strictly greater, so the lowest
// line wins a tie; with no positive line the answer is line 1 with amplitude 0.
SpectrumPeak LargestPeak(const float* spectrum, int32_t lineCount);

} // namespace korvex
