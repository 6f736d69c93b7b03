// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/EmulatedFtDriver.h"

namespace korvex {

// m_clock refers to this object's own m_wallClock, which is declared before it.
EmulatedFtDriver::EmulatedFtDriver(const EmulatedSignal& signal)
    : m_clock(m_wallClock), m_unit(signal)
{
}

EmulatedFtDriver::EmulatedFtDriver(const EmulatedSignal& signal, EmulatorClock& clock)
    : m_clock(clock), m_unit(signal)
{
}

FtStatus EmulatedFtDriver::ready()
{
    if (!m_open)
        return kFtInvalidHandle;
    // Each call reads the clock once. A TestClock steps on every reading, and write() stamps its
    // bytes with this same m_now.
    m_now = m_clock.nowNs();
    m_unit.advanceTo(m_now);
    // A unit pulled out mid-stream fails every call until the device is closed.
    return m_unit.unplugged() ? kFtIoError : kFtOk;
}

FtStatus EmulatedFtDriver::open(int32_t deviceNumber)
{
    // Only device 0 exists, and it cannot be found while the unit is absent or unplugged.
    if (deviceNumber != 0 || m_unit.faults().absent || m_unit.unplugged())
        return kFtDeviceNotFound;
    if (m_open)
        return kFtDeviceNotOpened; // one handle per device, as the FTDI driver allows
    m_open = true;
    // The unit is given the opening time; the ramp counter of EmulatedChannel counts from it.
    m_unit.open(m_clock.nowNs());
    return kFtOk;
}

FtStatus EmulatedFtDriver::setUsbParameters(uint32_t inTransferSize, uint32_t)
{
    const FtStatus status = ready();
    if (status == kFtOk)
        m_inTransferSize = inTransferSize;
    return status;
}

FtStatus EmulatedFtDriver::purge(uint32_t mask)
{
    const FtStatus status = ready();
    // Bytes written reach the unit at once, so only the receive queue can hold anything.
    if (status == kFtOk && (mask & kFtPurgeRx) != 0)
        m_unit.discardOutput();
    return status;
}

FtStatus EmulatedFtDriver::getQueueStatus(uint32_t& rxBytes)
{
    const FtStatus status = ready();
    if (status == kFtOk)
        rxBytes = static_cast<uint32_t>(m_unit.queued());
    return status;
}

FtStatus EmulatedFtDriver::read(uint8_t* destination, uint32_t count, uint32_t& bytesRead)
{
    // bytesRead is cleared first, so a failed call reports nothing read.
    bytesRead = 0;
    const FtStatus status = ready();
    if (status == kFtOk)
        bytesRead = static_cast<uint32_t>(m_unit.take(destination, count));
    return status;
}

FtStatus EmulatedFtDriver::write(const uint8_t* bytes, uint32_t count, uint32_t& bytesWritten)
{
    bytesWritten = 0;
    const FtStatus status = ready();
    if (status != kFtOk)
        return status;
    // The unit takes every byte at once, so a successful write always reports the whole count.
    m_unit.receive(bytes, count, m_now);
    bytesWritten = count;
    return kFtOk;
}

FtStatus EmulatedFtDriver::close()
{
    if (!m_open)
        return kFtInvalidHandle;
    // The handle is closed even while unplugged; the I/O error still reports the loss.
    m_open = false;
    return m_unit.unplugged() ? kFtIoError : kFtOk;
}

} // namespace korvex
