// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/SpectrumCommand.h"
#include "unit_link/DriverFactory.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace korvex {

// What korvex-cli was asked to do.
struct CliArguments
{
    enum class Command
    {
        Help,
        Version,
        Analyse,
        CheckSettings,
        Measure,
        Report,
        Record,
        Spectrum,
        Noise,
    };

    Command command = Command::Help;
    QString input;        // analyse, report: the data file; check-settings: the settings file;
                          // "-" for standard input
    QString fftFile;      // --fft: where to write the spectrum table; "-" for standard output
    bool metrics = false; // analyse, measure: also the signal characteristics
    bool json = false;    // analyse, measure: one JSON object on standard output

    // report
    QString pdfFile; // --pdf
    QString refFile; // --ref: reference data drawn over the measurement
    bool landscape = false;

    // measure
    QString settingsFile; // --settings
    QString dataFile;     // --out
    DriverChoice unit;    // the real unit, or --emulated-unit[=SIGNAL]
    bool fast = false;    // the emulated unit's clock runs free
    std::optional<int32_t> rateIndex;
    std::optional<bool> sinc3;
    std::optional<int32_t> channel;
    std::optional<int32_t> count; // measure: samples; analyse, report: the window of a recording

    // analyse, report: a window of a FLAC/WAV file
    std::optional<double> fromSeconds; // --from
    std::optional<double> fullScale;   // --full-scale: volts of a sample of 1.0 in a foreign file

    // record (with the unit options of measure; --out names the FLAC or WAV file)
    std::optional<double> durationSeconds; // --duration
    std::optional<int64_t> sampleTotal;    // --samples

    SpectrumArguments spectrum; // spectrum
    QStringList commandArguments; // noise: the arguments after its name, read by the command
};

// Parses the arguments after the program name; false with a one-line `error` for arguments
// that do not form a command. Every command reads its switches through ReadCommandLine
// (CommandLine.h), so "-", "--", "--name=value" and empty values mean the same everywhere. A file
// the tool is to write must have a name that code page 932 can hold, as the files record it.
bool ParseCliArguments(const QStringList& arguments, CliArguments& parsed, QString& error);

// The text of --help, and the line a usage error ends with.
QString CliUsage();
QString CliUsageHint();

} // namespace korvex
