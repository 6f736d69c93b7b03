// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "unit_link/DriverFactory.h"

#include <QString>
#include <QStringList>

namespace korvex {

// What `korvex` was started with: the unit to talk to, a file to open (as a desktop program
// is given one by the file manager), or the request for its help or version.
struct ProgramArguments
{
    bool showHelp = false;
    bool showVersion = false;
    DriverChoice driver;
    QString fileToOpen; // absolute path; empty for none
};

// Reads the arguments (the program first): "--version" alone, "--help" or "-h" anywhere
// before "--", or at most one "--emulated-unit[=SIGNAL]" and at most one file, in any order
// ("--" ends the switches, for a file whose name begins with "-"). Relative file paths are
// made absolute against the current folder, so a running Korvex can be handed them. False
// with a one-line reason and the hint to --help when the arguments cannot be used.
bool ParseProgramArguments(const QStringList& arguments, ProgramArguments& parsed, QString& error);

// The text of --help.
QString ProgramUsage();

// Whether an argument is one of the switches Qt takes for itself (-platform, -style and the
// like, one dash), which only Qt's own reading removes.
bool IsQtSwitch(const QString& argument);

} // namespace korvex
