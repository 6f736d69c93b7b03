// SPDX-License-Identifier: GPL-3.0-or-later
#include "spectrum/SpectrumUnits.h"

#include <algorithm>
#include <cmath>

namespace korvex {

std::string SpectrumUnitKey(SpectrumUnit unit)
{
    switch (unit) {
    case SpectrumUnit::Vrms:
        return "vrms";
    case SpectrumUnit::VoltsPerRootHz:
        return "v_rthz";
    case SpectrumUnit::Dbv:
        return "dbv";
    case SpectrumUnit::DbvPerRootHz:
        return "dbv_rthz";
    case SpectrumUnit::Dbfs:
        return "dbfs";
    }
    return {};
}

std::string SpectrumUnitSymbol(SpectrumUnit unit)
{
    switch (unit) {
    case SpectrumUnit::Vrms:
        return "Vrms";
    case SpectrumUnit::VoltsPerRootHz:
        return "V/\u221AHz";
    case SpectrumUnit::Dbv:
        return "dBV";
    case SpectrumUnit::DbvPerRootHz:
        return "dBV/\u221AHz";
    case SpectrumUnit::Dbfs:
        return "dBFS";
    }
    return {};
}

bool ParseSpectrumUnit(const std::string& key, SpectrumUnit& unit)
{
    for (SpectrumUnit candidate : kSpectrumUnits) {
        if (SpectrumUnitKey(candidate) == key) {
            unit = candidate;
            return true;
        }
    }
    return false;
}

bool IsDensityUnit(SpectrumUnit unit)
{
    return unit == SpectrumUnit::VoltsPerRootHz || unit == SpectrumUnit::DbvPerRootHz;
}

bool IsDecibelUnit(SpectrumUnit unit)
{
    return unit == SpectrumUnit::Dbv || unit == SpectrumUnit::DbvPerRootHz ||
           unit == SpectrumUnit::Dbfs;
}

double VoltsInUnit(double volts, SpectrumUnit unit, double fullScaleVolts)
{
    if (!IsDecibelUnit(unit))
        return volts;
    // A full-scale sine is the 0 dBFS reference (its RMS is the peak / √2).
    const double reference = unit == SpectrumUnit::Dbfs ? fullScaleVolts / std::sqrt(2.0) : 1.0;
    const double ratio = volts / reference;
    return ratio > 0.0 ? std::max(kDecibelFloor, 20.0 * std::log10(ratio)) : kDecibelFloor;
}

void SpectrumValues(const AveragedSpectrum& spectrum, SpectrumUnit unit,
                    std::vector<double>& values)
{
    const size_t lines = spectrum.power.size();
    values.resize(lines);
    if (lines == 0)
        return;
    // |X[k]|² of a line-centred tone of RMS a is (a·Σw)²/2 on each side: amplitude² is
    // 2·|X[k]|²/(Σw)². White noise of density d gives |X[k]|² = d²·fs·Σw²/2 on each side:
    // density² is 2·|X[k]|²/(fs·Σw²). DC and Nyquist have no mirror line and are not doubled.
    const double scale = IsDensityUnit(unit)
                             ? 1.0 / (spectrum.sampleRateHz * spectrum.window.sumSquares)
                             : 1.0 / (spectrum.window.sum * spectrum.window.sum);
    const size_t nyquist = static_cast<size_t>(spectrum.segmentLength / 2);
    for (size_t k = 0; k < lines; ++k) {
        const double sides = (k == 0 || k == nyquist) ? 1.0 : 2.0;
        const double volts = std::sqrt(sides * scale * spectrum.power[k]);
        values[k] = VoltsInUnit(volts, unit, spectrum.fullScaleVolts);
    }
}

} // namespace korvex
