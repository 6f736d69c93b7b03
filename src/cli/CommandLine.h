// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korvex {

// How a switch of a korvex-cli command takes its value.
enum class SwitchValue
{
    None,     // --json
    Required, // --fft OUT.FFT or --fft=OUT.FFT
    Optional, // --emulated-unit or --emulated-unit=SIGNAL (only with "=")
};

struct SwitchSpec
{
    const char* name; // with its dashes: "--fft"
    SwitchValue value;
};

struct GivenSwitch
{
    QString name;
    QString value;
    bool hasValue = false;
};

// A command's arguments, read by the rules every command shares: switches start with "--"
// and may come in any order among the operands; "--" ends the switches (an operand may then
// start with "-"); "-" alone is an operand that names standard input or output; a value is
// never empty.
struct CommandLine
{
    std::vector<GivenSwitch> switches;
    QStringList operands;
};

// Reads `arguments` (those after the command's name) against the command's switches. False,
// with a one-line error that names the command, for an unknown switch, a missing or empty
// value, a value given to a switch that takes none, or an empty operand.
bool ReadCommandLine(const QString& command, const QStringList& arguments,
                     const std::vector<SwitchSpec>& switches, CommandLine& line, QString& error);

// "-": the file argument that stands for standard input or standard output. A command writes
// an output file through WriteOutputFile (Console.h), which takes "-" too.
bool IsStandardStream(const QString& name);

} // namespace korvex
