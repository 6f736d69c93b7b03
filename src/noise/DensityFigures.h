// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spectrum/AveragedSpectrum.h"

#include <cstdint>
#include <optional>

namespace korvex {

// The RMS volts from f1 to f2 integrated over the averaged density: each line stands for the
// line width centred on it, and the lines at the band's edges count with the part of their
// width inside it. Empty without a spectrum, for a band outside 0 .. rate/2 or narrower than
// one line.
std::optional<double> BandNoiseV(const AveragedSpectrum& spectrum, double f1Hz, double f2Hz);

// Where the density's low-frequency rise meets its white floor: S(f) = w²·(1 + fc/f) fitted
// to the density from the third line (where the segments' mean removal no longer shows) to
// 20 % of the rate (below the converter's own filter roll-off near half the rate).
struct FlickerCorner
{
    std::optional<double> whiteDensityVPerRtHz; // w
    // fc; empty when the fit puts it below the third line, where the spectrum cannot tell
    // it from white noise.
    std::optional<double> cornerHz;
};

FlickerCorner FindFlickerCorner(const AveragedSpectrum& spectrum);

// A segment length for the density: the power of two nearest to four seconds of samples
// (a quarter-hertz line width), no longer than an eighth of a known sample count so that
// about fifteen segments are averaged, within the averaging's lengths and at most 2^18.
int32_t DensitySegmentLength(double sampleRateHz, int64_t knownSampleCount);

} // namespace korvex
