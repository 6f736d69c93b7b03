#include "unit_link/DriverFactory.h"

#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/SerialFtDriver.h"

namespace korvex {
namespace {

constexpr QLatin1String kSwitch("--emulated-unit");

QString usage()
{
    return QStringLiteral("usage: korvex [--emulated-unit[=SIGNAL]]");
}

} // namespace

bool IsEmulatedUnitSwitch(const QString& argument)
{
    return argument.startsWith(kSwitch) &&
           (argument.size() == kSwitch.size() || argument.at(kSwitch.size()) == QLatin1Char('='));
}

bool ParseEmulatedUnitSwitch(const QString& argument, DriverChoice& choice, QString& error)
{
    if (!IsEmulatedUnitSwitch(argument)) {
        error = QStringLiteral("unknown argument \"%1\"").arg(argument);
        return false;
    }
    DriverChoice parsed;
    parsed.emulated = true;
    if (argument.size() > kSwitch.size()) {
        const QString signal = argument.mid(kSwitch.size() + 1);
        if (signal.isEmpty()) {
            error = QStringLiteral("--emulated-unit: the signal after \"=\" is empty");
            return false;
        }
        if (!ParseEmulatedSignal(signal, parsed.signal, error))
            return false;
    }
    choice = parsed;
    return true;
}

bool ParseDriverArguments(const QStringList& arguments, DriverChoice& choice, QString& error)
{
    DriverChoice parsed;
    if (arguments.size() > 2) {
        error = QStringLiteral("too many arguments\n") + usage();
        return false;
    }
    if (arguments.size() == 2) {
        if (!IsEmulatedUnitSwitch(arguments[1])) {
            error = QStringLiteral("unknown argument \"%1\"\n").arg(arguments[1]) + usage();
            return false;
        }
        if (!ParseEmulatedUnitSwitch(arguments[1], parsed, error))
            return false;
    }
    choice = parsed;
    return true;
}

std::unique_ptr<FtDriver> CreateFtDriver(const DriverChoice& choice)
{
    if (choice.emulated)
        return std::make_unique<EmulatedFtDriver>(choice.signal);
    return std::make_unique<SerialFtDriver>();
}

std::unique_ptr<FtDriver> CreateFtDriverFromArguments(const QStringList& arguments, QString& error)
{
    DriverChoice choice;
    if (!ParseDriverArguments(arguments, choice, error))
        return nullptr;
    return CreateFtDriver(choice);
}

} // namespace korvex
