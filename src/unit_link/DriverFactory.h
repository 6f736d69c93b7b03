// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "unit_link/EmulatedSignal.h"
#include "unit_link/FtDriver.h"

#include <QString>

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

// The driver for the choice: SerialFtDriver, or EmulatedFtDriver on the wall clock with a
// real unit's restart delay.
std::unique_ptr<FtDriver> CreateFtDriver(const DriverChoice& choice);

} // namespace korvex
