#pragma once

#include "unit_link/EmulatedSignal.h"
#include "unit_link/FtDriver.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace korvex {

// Which unit the program talks to: the real KVX2200M (the first FTDI serial port) or the
// emulated one with its input signal.
struct DriverChoice
{
    bool emulated = false;
    EmulatedSignal signal = DefaultEmulatedSignal();
};

// True when the argument is the emulated-unit switch, "--emulated-unit" or
// "--emulated-unit=SIGNAL".
bool IsEmulatedUnitSwitch(const QString& argument);

// Reads that switch into choice: the emulated unit with the default signal, or with SIGNAL
// (see ParseEmulatedSignal). False with a message in error, which names the switch, for an
// empty or unusable SIGNAL. Used by korvex and korvex-cli alike.
bool ParseEmulatedUnitSwitch(const QString& argument, DriverChoice& choice, QString& error);

// Reads the program's arguments (as QCoreApplication::arguments(): the program first). The
// only argument Korvex knows is "--emulated-unit" or "--emulated-unit=SIGNAL" (see
// ParseEmulatedSignal); none means the real unit. Returns false with a message for the user
// in error (ready to print) when the arguments cannot be used.
bool ParseDriverArguments(const QStringList& arguments, DriverChoice& choice, QString& error);

// The driver for the choice: SerialFtDriver, or EmulatedFtDriver on the wall clock.
std::unique_ptr<FtDriver> CreateFtDriver(const DriverChoice& choice);

// Both steps at once: the driver, or null with error set.
std::unique_ptr<FtDriver> CreateFtDriverFromArguments(const QStringList& arguments, QString& error);

} // namespace korvex
