#include "app/measurement/SettingsCommands.h"
#include "cli/CliArguments.h"
#include "files/TmyFile.h"
#include "messages/TmyMessage.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

using namespace korvex;

constexpr int kSuccess = 0;
constexpr int kFailure = 1;

void printOut(const QString& text)
{
    std::fputs(qUtf8Printable(text), stdout);
}

// The program's messages go to standard error through the console prompt.
const TmyMessage& messages()
{
    static const TmyMessage catalogue(QStringLiteral("KVX2200M"), QStringLiteral("Korvex"));
    return catalogue;
}

int checkSettings(const CliArguments& arguments)
{
    SettingsRecords records;
    if (!ReadSettingsFileForUse(TmyFile(), arguments.input, records)) {
        messages().ShowSettingsFileInvalid();
        return kFailure;
    }
    printOut(SettingsFileText(records));
    return kSuccess;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvex-cli"));

    CliArguments arguments;
    QString error;
    if (!ParseCliArguments(QCoreApplication::arguments().mid(1), arguments, error)) {
        std::fprintf(stderr, "korvex-cli: %s\n\n%s", qUtf8Printable(error),
                     qUtf8Printable(CliUsage()));
        return kFailure;
    }
    switch (arguments.command) {
    case CliArguments::Command::Help:
        printOut(CliUsage());
        return kSuccess;
    case CliArguments::Command::CheckSettings:
        return checkSettings(arguments);
    }
    return kFailure;
}
