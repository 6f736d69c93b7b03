// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "unit_link/FtDriver.h"

#include <QList>
#include <QSerialPort>
#include <QString>

namespace korvex {

// A serial port as the search for the unit sees it.
struct SerialPortCandidate
{
    QString name;        // "ttyUSB0"
    QString location;    // "/dev/ttyUSB0"
    int vendorId = -1;   // USB vendor, -1 when not a USB port
    int productId = -1;  // USB product, -1 when not a USB port
    QString description; // the USB product string, "FT245R USB FIFO"
};

// The real KVX2200M through the kernel's FTDI serial driver. Device n is the n-th serial port
// whose USB vendor is FTDI (0x0403): the unit's FIFO bridges (FT245R, product 0x6001 with
// "FIFO" in its product string, the ports the installed device rule opens to the user) first,
// then any other FTDI port, each in the order of the port names. The USB transfer size has
// no equivalent here and is accepted and ignored.
class SerialFtDriver : public FtDriver
{
public:
    static constexpr quint16 kFtdiVendorId = 0x0403;
    static constexpr quint16 kFifoBridgeProductId = 0x6001;
    // Purge drains what the chip still had in flight until the line has been quiet this long,
    // but never for longer than the limit (a unit that keeps streaming is never quiet).
    static constexpr int kQuietMs = 5;
    static constexpr int kDrainLimitMs = 100;
    static constexpr int kWriteTimeoutMs = 100;
    // Received bytes are held up to this bound: nearly five seconds of the fastest stream
    // (31250 records of 7 bytes a second). A program that falls that far behind has lost the
    // stream; reads then fail until the next purge, instead of memory growing without end.
    static constexpr qint64 kReceiveLimit = qint64{1} << 20;

    // portName: the port to use as device 0 instead of searching (a pseudo-terminal in
    // tests); empty: search for FTDI ports.
    explicit SerialFtDriver(const QString& portName = QString());

    FtStatus open(int32_t deviceNumber) override;
    FtStatus setUsbParameters(uint32_t inTransferSize, uint32_t outTransferSize) override;
    FtStatus purge(uint32_t mask) override;
    FtStatus getQueueStatus(uint32_t& rxBytes) override;
    FtStatus read(uint8_t* destination, uint32_t count, uint32_t& bytesRead) override;
    FtStatus write(const uint8_t* bytes, uint32_t count, uint32_t& bytesWritten) override;
    FtStatus close() override;

    // The system name of FTDI port number deviceNumber, or an empty text when there is none.
    static QString FindFtdiPort(int32_t deviceNumber);
    // The same choice among the ports given.
    static QString ChooseFtdiPort(QList<SerialPortCandidate> ports, int32_t deviceNumber);

private:
    // kFtOk when the port is open and has not failed.
    FtStatus ready() const;
    // As ready(), and the receive bound has not been reached since the last purge.
    FtStatus readyToReceive() const;
    // Moves what the kernel holds into the port's buffer, so bytesAvailable() is current
    // without an event loop.
    void takeKernelBytes();
    void drainUntilQuiet();
    void requestLowLatency();

    QString m_portName;
    QSerialPort m_port;
    bool m_overflowed = false; // the receive bound was reached: bytes have been lost
};

} // namespace korvex
