// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace korvex {

// Status of a driver call. Only 0 (success) is relied on; the other values follow the D2XX
// numbering so that a status shown while debugging means what an FTDI user expects.
using FtStatus = uint32_t;

constexpr FtStatus kFtOk = 0;
constexpr FtStatus kFtInvalidHandle = 1;
constexpr FtStatus kFtDeviceNotFound = 2;
constexpr FtStatus kFtDeviceNotOpened = 3;
constexpr FtStatus kFtIoError = 4;
constexpr FtStatus kFtInvalidParameter = 6;

// Purge mask bits: the receive queue (unit to program) and the transmit queue.
constexpr uint32_t kFtPurgeRx = 1;
constexpr uint32_t kFtPurgeTx = 2;

// The seven calls the FIFO link makes to the USB FIFO bridge driver. One object stands for
// one device: it is closed until open() succeeds. Every call returns a status, 0 = success.
// Implementations: SerialFtDriver (the real unit) and EmulatedFtDriver (the emulated unit).
class FtDriver
{
public:
    virtual ~FtDriver() = default;

    // Opens device number deviceNumber (the link always uses 0).
    virtual FtStatus open(int32_t deviceNumber) = 0;
    // USB transfer sizes in bytes; 0 keeps the driver's default.
    virtual FtStatus setUsbParameters(uint32_t inTransferSize, uint32_t outTransferSize) = 0;
    // Empties the queues named by the mask (kFtPurgeRx, kFtPurgeTx).
    virtual FtStatus purge(uint32_t mask) = 0;
    // Number of received bytes waiting to be read.
    virtual FtStatus getQueueStatus(uint32_t& rxBytes) = 0;
    // Reads up to count bytes in arrival order; bytesRead says how many were taken. When the
    // queue holds at least count bytes, exactly count are read.
    virtual FtStatus read(uint8_t* destination, uint32_t count, uint32_t& bytesRead) = 0;
    // Sends count bytes; bytesWritten says how many were taken.
    virtual FtStatus write(const uint8_t* bytes, uint32_t count, uint32_t& bytesWritten) = 0;
    virtual FtStatus close() = 0;

protected:
    FtDriver() = default;
    FtDriver(const FtDriver&) = delete;
    FtDriver& operator=(const FtDriver&) = delete;
};

} // namespace korvex
