#include "cli/CliArguments.h"
#include "cli/Commands.h"
#include "cli/Console.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    using namespace korvex;

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvex-cli"));
    CliPrompt prompt;
    installPrompt(&prompt);

    CliArguments arguments;
    QString error;
    if (!ParseCliArguments(QCoreApplication::arguments().mid(1), arguments, error)) {
        PrintError(QStringLiteral("korvex-cli: ") + error + QStringLiteral("\n\n") + CliUsage());
        return kExitUsage;
    }
    switch (arguments.command) {
    case CliArguments::Command::Help:
        PrintOut(CliUsage());
        return kExitSuccess;
    case CliArguments::Command::Analyse:
        return AnalyseCommand(arguments);
    case CliArguments::Command::CheckSettings:
        return CheckSettingsCommand(arguments);
    case CliArguments::Command::Measure:
        return MeasureCommand(arguments);
    }
    return kExitFailure;
}
