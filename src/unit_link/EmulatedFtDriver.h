// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "unit_link/EmulatorClock.h"
#include "unit_link/FtDriver.h"
#include "unit_link/Kvx2200mEmulator.h"

namespace korvex {

// The emulated KVX2200M as device 0 of the driver seam. Every call first brings the unit up
// to the clock's present time, so the records due by then are queued; nothing runs between
// calls and no thread is involved. In the program the clock is the wall clock; tests pass a
// TestClock and reach the unit (faults, configuration seen) through unit().
class EmulatedFtDriver : public FtDriver
{
public:
    // The unit on the wall clock.
    explicit EmulatedFtDriver(const EmulatedSignal& signal = DefaultEmulatedSignal());
    // The unit on the given clock, which must outlive the driver.
    EmulatedFtDriver(const EmulatedSignal& signal, EmulatorClock& clock);

    FtStatus open(int32_t deviceNumber) override;
    FtStatus setUsbParameters(uint32_t inTransferSize, uint32_t outTransferSize) override;
    FtStatus purge(uint32_t mask) override;
    FtStatus getQueueStatus(uint32_t& rxBytes) override;
    FtStatus read(uint8_t* destination, uint32_t count, uint32_t& bytesRead) override;
    FtStatus write(const uint8_t* bytes, uint32_t count, uint32_t& bytesWritten) override;
    FtStatus close() override;

    Kvx2200mEmulator& unit() { return m_unit; }
    bool isOpen() const { return m_open; }
    uint32_t inTransferSize() const { return m_inTransferSize; }

private:
    // kFtOk when a call on the open device may go ahead (the unit brought up to date).
    FtStatus ready();

    WallClock m_wallClock;
    EmulatorClock& m_clock;
    Kvx2200mEmulator m_unit;
    bool m_open = false;
    uint64_t m_now = 0; // the clock's reading of the present call
    uint32_t m_inTransferSize = 0;
};

} // namespace korvex
