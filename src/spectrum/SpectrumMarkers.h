// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spectrum/AveragedSpectrum.h"
#include "spectrum/SpectralWindows.h"

#include <cstdint>
#include <vector>

namespace korvex {

// Half the width of a window's main lobe in lines: a tone's power lies within this many lines
// either side of it (one per cosine term of the window).
int32_t MainLobeHalfWidth(SpectralWindow window);

// A peak must stand this much above the local floor (in power, 6 dB), so that the ripple of
// an averaged noise floor is passed over.
constexpr double kPeakExcursion = 3.9810717055349722;

// The next peak from line `from` towards higher lines (direction +1) or lower ones (-1) in a
// power spectrum: the first line beyond `from` that is the highest of the lines within
// `halfWidth` of it and stands `excursion` times above the median of the 32 lines either side
// of it, DC excluded. -1 when there is none.
int32_t NextPeak(const std::vector<double>& power, int32_t from, int32_t direction,
                 int32_t halfWidth, double excursion = kPeakExcursion);

// The highest line from `first` to `last` (DC excluded); -1 for an empty range.
int32_t HighestLine(const std::vector<double>& values, int32_t first, int32_t last);

// Where harmonic h of a tone at `fundamentalHz` appears in a spectrum sampled at
// `sampleRateHz`: above Nyquist the harmonic aliases and folds back into 0 .. Nyquist.
double FoldedFrequency(double fundamentalHz, int32_t harmonic, double sampleRateHz);

// The line nearest a frequency, within 0 .. last line.
int32_t NearestLine(const AveragedSpectrum& spectrum, double frequencyHz);

// The RMS of a tone near `line`, wherever it falls between lines: the amplitude power of the
// main lobe around the line divided by the window's ENBW in lines. A line-centred tone reads
// the same as its line; one between lines reads without the scalloping loss.
double ToneRms(const AveragedSpectrum& spectrum, int32_t line, int32_t halfWidth);

} // namespace korvex
