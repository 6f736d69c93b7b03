// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramArguments.h"

#include <QFileInfo>

#include <algorithm>

namespace korvex {
namespace {

// Counts only when it is the one and only argument; anywhere else it falls to the unknown-argument
// branch below and is refused.
const QString kVersionSwitch = QStringLiteral("--version");
const QString kEndOfSwitches = QStringLiteral("--");

bool isHelpSwitch(const QString& argument)
{
    // Both spellings count only before the first "--", since the caller scans just that range.
    return argument == QStringLiteral("--help") || argument == QStringLiteral("-h");
}

// Always false, so a caller can write `return refuse(...)`; the --help hint goes on its own line
// after the reason.
bool refuse(QString& error, const QString& reason)
{
    error = reason + QStringLiteral("\nTry 'korvex --help' for more information.");
    return false;
}

} // namespace

bool ParseProgramArguments(const QStringList& arguments, ProgramArguments& parsed, QString& error)
{
    // arguments[0] is the program itself and is never read as a file.
    const QStringList given = arguments.mid(1);
    // Only the first "--" counts: for "korvex a.DTA -- -h", switchesEnd is 1, and "-h" is taken as
    // a file name instead of asking for help.
    const qsizetype switchesEnd =
        given.contains(kEndOfSwitches) ? given.indexOf(kEndOfSwitches) : given.size();
    // Help wins over everything before "--", even arguments that would be refused: "korvex --bogus
    // -h" prints help. parsed is reset so nothing else is set alongside it.
    if (std::any_of(given.begin(), given.begin() + switchesEnd, isHelpSwitch)) {
        parsed = ProgramArguments();
        parsed.showHelp = true;
        return true;
    }
    // "korvex --version a.DTA" does not match here; the loop then refuses "--version" as unknown.
    if (given == QStringList{kVersionSwitch}) {
        parsed = ProgramArguments();
        parsed.showVersion = true;
        return true;
    }

    QString unitSwitch;
    QString file;
    bool switchesEnded = false;
    for (const QString& argument : given) {
        // Once switchesEnded is set, a second "--" is no longer checked here and becomes the file
        // name.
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
            // An empty argument is refused here because an empty file would read as no file at
            // all.
            if (argument.isEmpty())
                return refuse(error, QStringLiteral("the file name is empty"));
            file = argument;
        }
    }

    // parsed is only written at the very end, so on any refusal the caller's value stays as it
    // was.
    ProgramArguments result;
    // The signal is only read once every argument has been accepted; ParseEmulatedUnitSwitch
    // writes error itself.
    if (!unitSwitch.isEmpty() && !ParseEmulatedUnitSwitch(unitSwitch, result.driver, error))
        return false;
    if (!file.isEmpty())
        result.fileToOpen = QFileInfo(file).absoluteFilePath();
    parsed = result;
    return true;
}

QString ProgramUsage()
{
    return QStringLiteral(
        "Usage: korvex [--emulated-unit[=SIGNAL]] [FILE.DTA | FILE.flac | FILE.wav | FILE.prf]\n"
        "       korvex --help | --version\n"
        "Korvex, an FFT signal analyser for the KVX2200M 24-bit AD conversion unit: it\n"
        "measures with the unit and shows the waveform and the amplitude spectrum.\n"
        "\n"
        "A data file (.DTA) or a recording (.flac, .wav) is opened as the data load command\n"
        "does, a settings file (.prf) as the settings load command does. With Korvex already\n"
        "running, the file is handed to the running window.\n"
        "\n"
        "Options:\n"
        "  --emulated-unit[=SIGNAL]  run on the emulated unit instead of the KVX2200M; SIGNAL\n"
        "                            gives each channel's terms, ';' between CH0 and CH1:\n"
        "                            sine:FREQ_HZ:PEAK_V[:PHASE_DEG], noise:RMS_V,\n"
        "                            noise:auto, dc:VOLTS, seed:N (comma-separated)\n"
        "  -h, --help                print this help and exit\n"
        "  --version                 print the version and exit\n"
        "  --                        end of the switches (for a file named \"-...\")\n"
        "Qt's own switches (-platform NAME, -style NAME, ...) are taken as well.\n"
        "\n"
        "Settings are kept in $XDG_CONFIG_HOME/Korvex/Korvexini.prf (~/.config/Korvex when\n"
        "XDG_CONFIG_HOME is not set); a copy run from its build folder keeps them beside\n"
        "itself.\n"
        "\n"
        "Exit status: 0 on success, 1 when Korvex cannot start, 2 for arguments that cannot\n"
        "be used.\n");
}

bool IsQtSwitch(const QString& argument)
{
    // The switches QGuiApplication and QApplication read (see their documentation).
    static const QStringList switches = {
        "-platform",      "-platformpluginpath",
        "-platformtheme", "-plugin",
        "-qmljsdebugger", "-qwindowgeometry",
        "-qwindowicon",   "-qwindowtitle",
        "-reverse",       "-session",
        "-style",         "-stylesheet",
        "-widgetcount",   "-display",
        "-geometry",      "-name",
        "-title",         "-visual",
        "-ncols",         "-cmap",
        "-nograb",        "-dograb",
        "-sync",          "-fontengine",
    };
    // The part before the first '=': "-style=fusion" is checked as "-style", and "-style" stays
    // whole.
    const QString name = argument.section(QLatin1Char('='), 0, 0);
    // The match is exact and case-sensitive, so "--platform" (two dashes) is not one of Qt's
    // switches.
    return switches.contains(name);
}

} // namespace korvex
