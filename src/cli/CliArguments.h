#pragma once

#include <QString>
#include <QStringList>

namespace korvex {

// What korvex-cli was asked to do.
struct CliArguments
{
    enum class Command
    {
        Help,
        CheckSettings,
    };

    Command command = Command::Help;
    QString input; // the file the command reads
};

// Parses the arguments after the program name; false with `error` set for arguments that do
// not form a command.
bool ParseCliArguments(const QStringList& arguments, CliArguments& parsed, QString& error);

// The text of --help.
QString CliUsage();

} // namespace korvex
