#include "app/ProgramArguments.h"

#include <QFileInfo>

namespace korvex {
namespace {

const QString kVersionSwitch = QStringLiteral("--version");
const QString kEndOfSwitches = QStringLiteral("--");

QString usage()
{
    return QStringLiteral("usage: korvex [--emulated-unit[=SIGNAL]] [FILE.DTA | FILE.flac | FILE.wav | FILE.prf]\n"
                          "       korvex --version");
}

bool refuse(QString& error, const QString& reason)
{
    error = reason + QLatin1Char('\n') + usage();
    return false;
}

} // namespace

bool ParseProgramArguments(const QStringList& arguments, ProgramArguments& parsed, QString& error)
{
    const QStringList given = arguments.mid(1);
    if (given == QStringList{kVersionSwitch}) {
        parsed = ProgramArguments();
        parsed.showVersion = true;
        return true;
    }

    QString unitSwitch;
    QString file;
    bool switchesEnded = false;
    for (const QString& argument : given) {
        if (!switchesEnded && argument == kEndOfSwitches) {
            switchesEnded = true;
        } else if (!switchesEnded && IsEmulatedUnitSwitch(argument)) {
            if (!unitSwitch.isEmpty())
                return refuse(error, QStringLiteral("--emulated-unit given twice"));
            unitSwitch = argument;
        } else if (!switchesEnded && argument.startsWith(QLatin1Char('-'))) {
            return refuse(error, QStringLiteral("unknown argument \"%1\"").arg(argument));
        } else {
            if (!file.isEmpty())
                return refuse(error, QStringLiteral("more than one file to open"));
            if (argument.isEmpty())
                return refuse(error, QStringLiteral("the file name is empty"));
            file = argument;
        }
    }

    ProgramArguments result;
    if (!unitSwitch.isEmpty() && !ParseEmulatedUnitSwitch(unitSwitch, result.driver, error))
        return false;
    if (!file.isEmpty())
        result.fileToOpen = QFileInfo(file).absoluteFilePath();
    parsed = result;
    return true;
}

} // namespace korvex
