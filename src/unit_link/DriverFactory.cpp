// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/DriverFactory.h"

#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/SerialFtDriver.h"

namespace korvex {
namespace {

constexpr QLatin1String kSwitch("--emulated-unit");

} // namespace

bool IsEmulatedUnitSwitch(const QString& argument)
{
    // The prefix must end the argument or be followed by '=', so "--emulated-units" is not the
    // switch.
    return argument.startsWith(kSwitch) &&
           (argument.size() == kSwitch.size() || argument.at(kSwitch.size()) == QLatin1Char('='));
}

bool ParseEmulatedUnitSwitch(const QString& argument, DriverChoice& choice, QString& error)
{
    if (!IsEmulatedUnitSwitch(argument)) {
        error = QStringLiteral("unknown argument \"%1\"").arg(argument);
        return false;
    }
    // Starts from a fresh choice: without "=SIGNAL" it keeps the default signal, and choice
    // changes only on success.
    DriverChoice parsed;
    parsed.emulated = true;
    if (argument.size() > kSwitch.size()) {
        // Here the character after the switch is '=', so mid(size + 1) is the text after it.
        // "--emulated-unit=" leaves it empty.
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

std::unique_ptr<FtDriver> CreateFtDriver(const DriverChoice& choice)
{
    if (choice.emulated) {
        auto driver = std::make_unique<EmulatedFtDriver>(choice.signal);
        // Only the emulated unit is set up here; SerialFtDriver is built with its defaults.
        driver->unit().setRestartDelay(true);
        return driver;
    }
    return std::make_unique<SerialFtDriver>();
}

} // namespace korvex
