// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spectrum/AveragedSpectrum.h"

#include <string>
#include <vector>

namespace korvex {

// How a spectrum is read.
//  - Amplitude (Vrms, dBV, dBFS): each line is scaled by the window's coherent gain, so a tone
//    centred on a line reads its true RMS with every window. Read tones here.
//  - Density (V/√Hz, dBV/√Hz): each line is scaled by the window's equivalent noise bandwidth,
//    so white noise reads the same with every window and segment length. Read noise here.
enum class SpectrumUnit
{
    Vrms,
    VoltsPerRootHz,
    Dbv,
    DbvPerRootHz,
    Dbfs, // amplitude against a full-scale sine's RMS
};

constexpr SpectrumUnit kSpectrumUnits[] = {
    SpectrumUnit::Vrms,         SpectrumUnit::VoltsPerRootHz, SpectrumUnit::Dbv,
    SpectrumUnit::DbvPerRootHz, SpectrumUnit::Dbfs,
};

// Decibel values of a line with nothing in it (a zero or constant signal) are held here
// rather than at minus infinity: 1e-20 V, far below anything a converter resolves.
constexpr double kDecibelFloor = -400.0;

// The command-line and file name: "vrms", "v_rthz", "dbv", "dbv_rthz", "dbfs".
std::string SpectrumUnitKey(SpectrumUnit unit);
// As an axis shows it: "Vrms", "V/√Hz", "dBV", "dBV/√Hz", "dBFS" (UTF-8).
std::string SpectrumUnitSymbol(SpectrumUnit unit);
bool ParseSpectrumUnit(const std::string& key, SpectrumUnit& unit);
bool IsDensityUnit(SpectrumUnit unit);
bool IsDecibelUnit(SpectrumUnit unit);

// The spectrum in the unit, one value per line from DC to Nyquist. The lines between DC and
// Nyquist hold the power of the negative frequencies too (one-sided spectrum).
void SpectrumValues(const AveragedSpectrum& spectrum, SpectrumUnit unit,
                    std::vector<double>& values);
// One value in volts (Vrms or V/√Hz) as the unit shows it.
double VoltsInUnit(double volts, SpectrumUnit unit, double fullScaleVolts);

} // namespace korvex
