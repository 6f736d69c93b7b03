// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spectrum/SpectrumUnits.h"
#include "spectrum/WelchSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvex {

// What `korvex-cli spectrum` was asked to do.
struct SpectrumArguments
{
    QString input;
    WelchSettings settings;
    // Without --segment: 16384 samples, or the longest power of two the data holds.
    bool segmentGiven = false;
    SpectrumUnit unit = SpectrumUnit::VoltsPerRootHz;
    QString csvFile; // --csv
    bool csvToStandardOutput = false; // --csv -
    bool json = false;
};

// Parses the arguments after "spectrum"; false with `error` set for arguments that cannot be
// used.
bool ParseSpectrumArguments(const QStringList& arguments, SpectrumArguments& parsed,
                            QString& error);

// The averaged spectrum of a data file or recording: CSV on standard output (or in --csv's
// file), or JSON with --json. Answers the exit code.
int SpectrumCommand(const SpectrumArguments& arguments);

// The paragraph of --help.
QString SpectrumUsage();

} // namespace korvex
