// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spectrum/AveragedSpectrum.h"
#include "spectrum/SpectrumUnits.h"
#include "spectrum/WelchSettings.h"

#include <cstdint>
#include <string>

namespace korvex {

// Everything an exported spectrum states about how it was made.
struct SpectrumExportInfo
{
    std::string input; // what was analysed: a file's path or the window's data set
    WelchSettings settings;
    SpectrumUnit unit = SpectrumUnit::VoltsPerRootHz;
    int64_t nonFiniteSamples = 0;
};

// The spectrum as CSV for scripts (UTF-8, LF line ends): lines starting with '#' carry the
// settings as "# key: value", then the header "frequency_hz,<unit key>" and one line per
// spectral line from DC to Nyquist, numbers in their shortest exact form.
std::string SpectrumCsv(const SpectrumExportInfo& info, const AveragedSpectrum& spectrum);

// The same as one JSON object (schema_version 1): the settings, line width, ENBW, count of
// averages and the arrays "frequency_hz" and "values".
std::string SpectrumJson(const SpectrumExportInfo& info, const AveragedSpectrum& spectrum);

} // namespace korvex
