#pragma once

namespace korvex {

struct CliArguments;

// The commands of korvex-cli; each answers the process exit code.
int AnalyseCommand(const CliArguments& arguments);
int CheckSettingsCommand(const CliArguments& arguments);
int MeasureCommand(const CliArguments& arguments);
// Needs a QApplication: the report is drawn through the window's graph labels.
int ReportCommand(const CliArguments& arguments);

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

} // namespace korvex
