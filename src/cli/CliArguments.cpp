#include "cli/CliArguments.h"

namespace korvex {

QString CliUsage()
{
    return QStringLiteral(
        "Usage:\n"
        "  korvex-cli check-settings FILE.prf\n"
        "      Reads a settings file as Korvex does when the user opens one and prints the\n"
        "      settings found, or the reason it was refused.\n"
        "  korvex-cli --help\n"
        "\n"
        "Exit code 0 on success, 1 on failure (the message goes to standard error).\n");
}

bool ParseCliArguments(const QStringList& arguments, CliArguments& parsed, QString& error)
{
    parsed = CliArguments{};
    if (arguments.isEmpty() || arguments.contains(QStringLiteral("--help")) ||
        arguments.contains(QStringLiteral("-h"))) {
        parsed.command = CliArguments::Command::Help;
        return true;
    }
    const QString& command = arguments.first();
    if (command == QStringLiteral("check-settings")) {
        if (arguments.size() != 2) {
            error = QStringLiteral("check-settings takes one settings file");
            return false;
        }
        parsed.command = CliArguments::Command::CheckSettings;
        parsed.input = arguments[1];
        return true;
    }
    error = QStringLiteral("unknown command: ") + command;
    return false;
}

} // namespace korvex
