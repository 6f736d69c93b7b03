// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spectrum/SpectralWindows.h"

#include <cstdint>
#include <vector>

namespace korvex {

// The averaged spectrum of a stream as the analysis leaves it: the combined power of each line
// before any unit is applied, with what the units need.
struct AveragedSpectrum
{
    double sampleRateHz = 0.0;
    int32_t segmentLength = 0;
    double lineWidthHz = 0.0; // sample rate / segment length
    WindowFactors window;
    double enbwHz = 0.0;         // the window's equivalent noise bandwidth in hertz
    double fullScaleVolts = 0.0; // peak of the largest sine the converter takes
    int64_t averages = 0;        // segments in the result
    std::vector<double> power;   // averaged |X[k]|², k = 0 .. n/2 (DC to Nyquist)

    bool empty() const { return power.empty(); }
    int32_t lineCount() const { return static_cast<int32_t>(power.size()); }
    double frequency(int32_t line) const { return line * lineWidthHz; }
};

} // namespace korvex
