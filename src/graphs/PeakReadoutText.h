// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "core/MeasureData.h"
#include "graphs/PeakReadout.h"

#include <QString>

#include <cstdint>

namespace korvex {

struct AmplitudeText
{
    QString value; // three decimals
    QString unit;  // "Vrms", "mVrms", "uVrms" or "nVrms"
};

// An amplitude in volts rms in the largest unit that keeps it at 1 or more (nanovolts below
// a microvolt), with three decimals.
AmplitudeText FormatAmplitude(float volts);

// The readout of spectrum bin k: its amplitude with unit, its decibel value with two
// decimals and its frequency k * deltaF in Hz (the double product, as the FFT file writes it)
// with the decimals of FrequencyDecimals (three but for very narrow lines).
TPeakReadout FormatPeakReadout(float amplitude, float decibels, int32_t bin, float deltaF);

// The readout of the largest line of a record's spectrum (bins 1 .. n-1, the lowest bin
// winning a tie), with its decibel value converted as the spectrum graph converts it under
// these settings: the texts the main window shows after a measurement, without any window.
TPeakReadout LargestPeakReadout(const TMeasureData& data, const AnalysisSettings& settings);

} // namespace korvex
