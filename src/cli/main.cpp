#include "cli/CliArguments.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/SpectrumCommand.h"
#include "cli/NoiseCommand.h"
#include "core/ProgramVersion.h"
#include "files/Cp932.h"
#include "files/FileStore.h"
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

} // namespace

int main(int argc, char* argv[])
{
    using namespace korvex;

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
    if (!IsCp932Available()) {
        PrintError(QStringLiteral("korvex-cli: this system's Qt cannot convert code page 932 "
                                  "(Shift-JIS) text, which every Korvex file is; install Qt "
                                  "with ICU\n"));
        return kExitFailure;
    }

    const QStringList words = QCoreApplication::arguments().mid(1);
    if (words.value(0) == QStringLiteral("spectrum") && !words.contains(QStringLiteral("--help"))) {
        SpectrumArguments spectrum;
        QString error;
        if (!ParseSpectrumArguments(words.mid(1), spectrum, error)) {
            PrintError(QStringLiteral("korvex-cli: ") + error + QStringLiteral("\n\n") +
                       SpectrumUsage());
            return kExitUsage;
        }
        return SpectrumCommand(spectrum);
    }
    // The noise command reads its own options.
    if (words.value(0) == QStringLiteral("noise"))
        return NoiseCommand(words.mid(1));

    CliArguments arguments;
    QString error;
    if (!ParseCliArguments(words, arguments, error)) {
        PrintError(QStringLiteral("korvex-cli: ") + error + QStringLiteral("\n\n") + CliUsage());
        return kExitUsage;
    }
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
    }
    return kExitFailure;
}
