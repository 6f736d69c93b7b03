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

bool ParseDriverArguments(const QStringList& arguments, DriverChoice& choice, QString& error)
{
    DriverChoice parsed;
    if (arguments.size() > 2) {
        error = QStringLiteral("too many arguments\n") + usage();
        return false;
    }
    if (arguments.size() == 2) {
        const QString& argument = arguments[1];
        const QString rest = argument.mid(kSwitch.size());
        if (!argument.startsWith(kSwitch) ||
            (!rest.isEmpty() && rest.front() != QLatin1Char('='))) {
            error = QStringLiteral("unknown argument \"%1\"\n").arg(argument) + usage();
            return false;
        }
        parsed.emulated = true;
        if (!rest.isEmpty()) {
            if (rest.size() == 1) {
                error = QStringLiteral("--emulated-unit: the signal after \"=\" is empty");
                return false;
            }
            if (!ParseEmulatedSignal(rest.mid(1), parsed.signal, error))
                return false;
        }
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
