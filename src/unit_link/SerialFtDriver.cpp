// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/SerialFtDriver.h"

#include <QDeadlineTimer>
#include <QSerialPortInfo>

#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace korvex {

SerialFtDriver::SerialFtDriver(const QString& portName) : m_portName(portName) {}

QString SerialFtDriver::FindFtdiPort(int32_t deviceNumber)
{
    QList<SerialPortCandidate> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortCandidate port{info.portName(), info.systemLocation(), -1, -1,
                                 info.description()};
        if (info.hasVendorIdentifier())
            port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.productId = info.productIdentifier();
        ports.append(port);
    }
    return ChooseFtdiPort(std::move(ports), deviceNumber);
}

QString SerialFtDriver::ChooseFtdiPort(QList<SerialPortCandidate> ports, int32_t deviceNumber)
{
    const auto isFifoBridge = [](const SerialPortCandidate& port) {
        return port.productId == kFifoBridgeProductId &&
               port.description.contains(QStringLiteral("FIFO"));
    };
    ports.removeIf([](const SerialPortCandidate& port) { return port.vendorId != kFtdiVendorId; });
    std::sort(ports.begin(), ports.end(),
              [&](const SerialPortCandidate& a, const SerialPortCandidate& b) {
                  if (isFifoBridge(a) != isFifoBridge(b))
                      return isFifoBridge(a);
                  return a.name < b.name;
              });
    if (deviceNumber < 0 || deviceNumber >= ports.size())
        return QString();
    return ports[deviceNumber].location;
}

FtStatus SerialFtDriver::ready() const
{
    if (!m_port.isOpen())
        return kFtInvalidHandle;
    // A device that is gone (unplugged) hangs its port up; nothing works until it is opened
    // again. Asked of the port itself, because the serial port class only notices a hang-up
    // when it next reads.
    bool hungUp = false;
#ifdef Q_OS_UNIX
    pollfd port{static_cast<int>(m_port.handle()), 0, 0};
    hungUp = ::poll(&port, 1, 0) > 0 && (port.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#endif
    return hungUp || m_port.error() == QSerialPort::ResourceError ? kFtIoError : kFtOk;
}

FtStatus SerialFtDriver::readyToReceive() const
{
    return m_overflowed ? kFtIoError : ready();
}

FtStatus SerialFtDriver::open(int32_t deviceNumber)
{
    if (m_port.isOpen())
        return kFtDeviceNotOpened;
    const QString name = m_portName.isEmpty() ? FindFtdiPort(deviceNumber)
                                              : (deviceNumber == 0 ? m_portName : QString());
    if (name.isEmpty())
        return kFtDeviceNotFound;
    m_port.setPortName(name);
    m_port.setReadBufferSize(kReceiveLimit);
    m_overflowed = false;
    if (!m_port.open(QIODevice::ReadWrite))
        return kFtDeviceNotOpened;
    // A FIFO bridge has no baud rate or framing; these settings only make the port a plain
    // 8-bit byte pipe without flow control.
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    requestLowLatency();
    m_port.clearError();
    return kFtOk;
}

// Without the low-latency flag the FTDI chip holds short replies such as "OK" for its 16 ms
// latency timer. Ports that do not know the flag (a pseudo-terminal) work without it.
void SerialFtDriver::requestLowLatency()
{
#ifdef Q_OS_LINUX
    serial_struct serial{};
    const int fd = static_cast<int>(m_port.handle());
    if (::ioctl(fd, TIOCGSERIAL, &serial) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        ::ioctl(fd, TIOCSSERIAL, &serial);
    }
#endif
}

FtStatus SerialFtDriver::setUsbParameters(uint32_t, uint32_t)
{
    return ready();
}

FtStatus SerialFtDriver::purge(uint32_t mask)
{
    const FtStatus status = ready();
    if (status != kFtOk)
        return status;
    QSerialPort::Directions directions;
    if ((mask & kFtPurgeRx) != 0)
        directions |= QSerialPort::Input;
    if ((mask & kFtPurgeTx) != 0)
        directions |= QSerialPort::Output;
    if (directions && !m_port.clear(directions))
        return kFtIoError;
    if ((mask & kFtPurgeRx) != 0) {
        drainUntilQuiet();
        m_overflowed = false;
    }
    return ready();
}

// The kernel cannot empty the chip's own buffer: bytes the unit sent before the purge keep
// arriving for a moment and are dropped here until the line is quiet.
void SerialFtDriver::drainUntilQuiet()
{
    const QDeadlineTimer limit(kDrainLimitMs);
    while (!limit.hasExpired() && m_port.waitForReadyRead(kQuietMs))
        m_port.clear(QSerialPort::Input);
    m_port.clear(QSerialPort::Input);
    if (m_port.error() == QSerialPort::TimeoutError)
        m_port.clearError();
}

// Each look asks the kernel afresh, which also hands over bytes it has received but not yet
// passed on, so a look taken late sees everything that came in meanwhile. The port's buffer
// stops taking bytes at the receive bound; reaching it means the program has fallen behind
// the unit by seconds, and the stream is lost.
void SerialFtDriver::takeKernelBytes()
{
    while (m_port.bytesAvailable() < kReceiveLimit && m_port.waitForReadyRead(0)) {
    }
    if (m_port.error() == QSerialPort::TimeoutError)
        m_port.clearError();
    if (m_port.bytesAvailable() >= kReceiveLimit)
        m_overflowed = true;
}

FtStatus SerialFtDriver::getQueueStatus(uint32_t& rxBytes)
{
    FtStatus status = readyToReceive();
    if (status != kFtOk)
        return status;
    takeKernelBytes();
    status = readyToReceive();
    if (status == kFtOk)
        rxBytes = static_cast<uint32_t>(std::min<qint64>(m_port.bytesAvailable(), UINT32_MAX));
    return status;
}

FtStatus SerialFtDriver::read(uint8_t* destination, uint32_t count, uint32_t& bytesRead)
{
    bytesRead = 0;
    FtStatus status = readyToReceive();
    if (status != kFtOk)
        return status;
    if (m_port.bytesAvailable() < count)
        takeKernelBytes();
    const qint64 got = m_port.read(reinterpret_cast<char*>(destination), count);
    if (got < 0)
        return kFtIoError;
    bytesRead = static_cast<uint32_t>(got);
    return readyToReceive();
}

FtStatus SerialFtDriver::write(const uint8_t* bytes, uint32_t count, uint32_t& bytesWritten)
{
    bytesWritten = 0;
    const FtStatus status = ready();
    if (status != kFtOk)
        return status;
    if (m_port.write(reinterpret_cast<const char*>(bytes), count) != count)
        return kFtIoError;
    // Out on the wire now: the unit's reply is awaited right after this call. The port's own
    // wait for written bytes also reads, and gives up while the receive bound is reached, so
    // the bytes are pushed out here and the wait is for the line to take more.
    const QDeadlineTimer limit(kWriteTimeoutMs);
    while (m_port.isOpen() && m_port.bytesToWrite() > 0 && !limit.hasExpired()) {
        m_port.flush();
#ifdef Q_OS_UNIX
        if (m_port.bytesToWrite() > 0) {
            pollfd port{static_cast<int>(m_port.handle()), POLLOUT, 0};
            ::poll(&port, 1, static_cast<int>(limit.remainingTime()));
        }
#else
        m_port.waitForBytesWritten(static_cast<int>(limit.remainingTime()));
#endif
    }
    bytesWritten = static_cast<uint32_t>(count - m_port.bytesToWrite());
    if (m_port.error() == QSerialPort::TimeoutError)
        m_port.clearError();
    return bytesWritten == count ? ready() : kFtIoError;
}

FtStatus SerialFtDriver::close()
{
    if (!m_port.isOpen())
        return kFtInvalidHandle;
    m_port.close();
    m_port.clearError();
    return kFtOk;
}

} // namespace korvex
