#pragma once

namespace korvex {

class TMeasureState;

// What korvex-cli prints for the measured data set.
struct ResultOptions
{
    bool metrics = false; // --metrics: the signal characteristics after the readouts
    bool json = false;    // --json: one JSON object instead of the text lines
};

// The readouts the main window shows (RMS, largest peak, resolution text) and, on request, the
// metrics block, as text lines with the window's Japanese labels or as one JSON object with
// SI units.
void PrintResults(const TMeasureState& state, const ResultOptions& options);

} // namespace korvex
