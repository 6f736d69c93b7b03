// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AnalysisSettingsRecord.h"

namespace korvex {

class TMeasureState;
class TmyFFT;

// What taking new analysis and display settings did to the data sets, for the window to
// show.
struct DisplaySettingsChange
{
    bool dataDropped = false;     // unsaved data of another sample count was dropped
    bool recomputed = false;      // the spectra were analysed again under the new options
    bool absoluteChanged = false; // the dB axis switched between dBV and relative dB
};

// Whether taking `edited` drops the present data: unsaved data of another sample count.
bool DropsUnsavedData(const TMeasureState& state, const AnalysisSettings& edited);

// Takes the settings the measurement/display dialog returned. Unsaved data is dropped when
// the sample count changes (saved or loaded data stays, as it can be read again). The
// spectra of the present sets are analysed again, and the RMS value taken again, only when
// an option of the analysis changed (the window's correction, the DC removal or the window
// function); colours, ranges and the other display options need only a redraw.
DisplaySettingsChange ApplyDisplaySettings(TMeasureState& state, const AnalysisSettings& edited,
                                           const TmyFFT& fft);

} // namespace korvex
