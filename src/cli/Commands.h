// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvex {

class FtDriver;
struct CliArguments;

// The commands of korvex-cli; each answers the process exit code.
int AnalyseCommand(const CliArguments& arguments);
int CheckSettingsCommand(const CliArguments& arguments);
int MeasureCommand(const CliArguments& arguments);
// Needs a QApplication: the report is drawn through the window's graph labels.
int ReportCommand(const CliArguments& arguments);
// The measurement on a given driver (the unit the arguments name is not looked at); for
// MeasureCommand and for tests that need a unit with faults.
int MeasureWithDriver(const CliArguments& arguments, FtDriver& driver);
// A long recording to a FLAC or WAV file; RecordWithDriver on a given driver, for tests.
int RecordCommand(const CliArguments& arguments);
int RecordWithDriver(const CliArguments& arguments, FtDriver& driver);

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// Ended by a signal: 128 + the signal's number, as shells report it (130 for SIGINT, 143 for
// SIGTERM).
constexpr int kExitSignalBase = 128;

} // namespace korvex
