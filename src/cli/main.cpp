// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliArguments.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/NoiseCommand.h"
#include "cli/SpectrumCommand.h"
#include "core/ProgramVersion.h"
#include "files/Cp932.h"
#include "files/FileStore.h"
#include "files/TemporaryFiles.h"
#include "graphs/DesignFont.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The report is drawn through the window's graph labels, so it needs the widgets and the
// window's font, on the platform that draws without a display.
bool needsWidgets(int argc, char* argv[])
{
    return argc > 1 && std::strcmp(argv[1], "report") == 0;
}

int runCommand(const korvex::CliArguments& arguments)
{
    using namespace korvex;
    switch (arguments.command) {
    case CliArguments::Command::Help:
        PrintOut(CliUsage());
        return kExitSuccess;
    case CliArguments::Command::Version:
        PrintOut(QStringLiteral("korvex-cli: ") + VersionLine() + QLatin1Char('\n'));
        return kExitSuccess;
    case CliArguments::Command::Analyse:
        return AnalyseCommand(arguments);
    case CliArguments::Command::CheckSettings:
        return CheckSettingsCommand(arguments);
    case CliArguments::Command::Measure:
        return MeasureCommand(arguments);
    case CliArguments::Command::Report:
        return ReportCommand(arguments);
    case CliArguments::Command::Record:
        return RecordCommand(arguments);
    case CliArguments::Command::Spectrum:
        return SpectrumCommand(arguments.spectrum);
    case CliArguments::Command::Noise:
        return NoiseCommand(arguments.commandArguments);
    }
    return kExitFailure;
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace korvex;

    GuardStandardStreams();
    std::unique_ptr<QCoreApplication> app;
    std::vector<char*> widgetArguments;
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    int widgetArgumentCount = 0;
    if (needsWidgets(argc, argv)) {
        widgetArguments.assign(argv, argv + argc);
        widgetArguments.push_back(platformOption);
        widgetArguments.push_back(offscreen);
        widgetArgumentCount = static_cast<int>(widgetArguments.size());
        widgetArguments.push_back(nullptr);
        app = std::make_unique<QApplication>(widgetArgumentCount, widgetArguments.data());
        InstallDesignFont();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("korvex-cli"));
    CliPrompt prompt;
    installPrompt(&prompt);
    ReportFileSizeLimitAsWriteError();
    // Ctrl-C or SIGTERM during a file's final write leaves no temporary behind; measure sets
    // a handler of its own that stops the unit first.
    RemoveTemporariesOnTerminationSignals();
    if (!IsCp932Available()) {
        PrintError(QStringLiteral("korvex-cli: this system's Qt cannot convert code page 932 "
                                  "(Shift-JIS) text, which every Korvex file is; install Qt "
                                  "with ICU\n"));
        return kExitFailure;
    }

    CliArguments arguments;
    QString error;
    if (!ParseCliArguments(QCoreApplication::arguments().mid(1), arguments, error)) {
        PrintError(QStringLiteral("korvex-cli: ") + error + QLatin1Char('\n') + CliUsageHint());
        return kExitUsage;
    }
    const int exitCode = runCommand(arguments);
    // What a script reads is the output: a run whose output was lost has failed.
    if (!FinishStandardOutput() && exitCode == kExitSuccess)
        return kExitFailure;
    return exitCode;
}
