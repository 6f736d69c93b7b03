// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyUnitServer.h"

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace korvex::test {
namespace {

constexpr int kStreamIntervalMs = 1;
constexpr size_t kRecordBytes = 7;
// What the bridge chip itself holds of the unit's output.
constexpr size_t kChipBuffer = 4096;
// The unit is held back (as flow control holds it) while the port's line buffer, 4 KB, is
// half full: so the pseudo-terminal, about 20 KB, never fills, and everything the unit has
// sent is in the port, where a purge reaches it, instead of waiting on this side.
constexpr int kHoldBackAt = 2048;

} // namespace

PtyUnitServer::PtyUnitServer(const EmulatedSignal& signal) : m_unit(signal, kChipBuffer)
{
    m_stream.setInterval(kStreamIntervalMs);
    m_stream.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_stream, &QTimer::timeout, [this] { serve(); });
}

PtyUnitServer::~PtyUnitServer()
{
    hangUp();
}

bool PtyUnitServer::start()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0)
        return false;
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        hangUp();
        return false;
    }
    // Raw from the start, so that not even a byte sent before the port is opened is changed
    // (the terminal settings of the pair are set through the master).
    termios settings{};
    if (::tcgetattr(m_master, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(m_master, TCSANOW, &settings);
    }
    m_slaveName = QString::fromLocal8Bit(::ptsname(m_master));
    m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY | O_NONBLOCK);
    m_input = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    QObject::connect(m_input.get(), &QSocketNotifier::activated, [this] { serve(); });
    return true;
}

void PtyUnitServer::serve()
{
    if (m_master < 0 || m_flood.joinable())
        return;
    uint8_t input[256];
    ssize_t got = 0;
    while ((got = ::read(m_master, input, sizeof input)) > 0)
        m_unit.receive(input, static_cast<size_t>(got), m_clock.nowNs());
    int waitingInPort = 0;
    if (::ioctl(m_slave, FIONREAD, &waitingInPort) == 0 && waitingInPort < kHoldBackAt)
        m_unit.advanceTo(m_clock.nowNs());
    sendOutput();
    const bool moreToSend =
        m_unit.streaming() || m_unit.queued() > 0 || m_outputSent < m_outputLength;
    if (moreToSend && !m_stream.isActive())
        m_stream.start();
    else if (!moreToSend)
        m_stream.stop();
}

void PtyUnitServer::sendOutput()
{
    for (;;) {
        if (m_outputSent == m_outputLength) {
            m_outputLength = m_unit.take(m_output, sizeof m_output);
            m_outputSent = 0;
            if (m_outputLength == 0)
                return;
        }
        const ssize_t sent =
            ::write(m_master, m_output + m_outputSent, m_outputLength - m_outputSent);
        if (sent <= 0)
            return; // the pseudo-terminal is full: the rest waits for the next pass
        m_outputSent += static_cast<size_t>(sent);
    }
}

void PtyUnitServer::flood()
{
    if (m_master < 0 || m_flood.joinable())
        return;
    m_stream.stop();
    m_input->setEnabled(false);
    m_stopFlood = false;
    m_flood = std::thread([this] {
        // Whole records, continued where a partial write stopped, so the stream stays valid.
        uint8_t records[kRecordBytes * 585];
        for (size_t i = 0; i < sizeof records; i += kRecordBytes)
            std::copy_n("7FFFFF\r", kRecordBytes, records + i);
        size_t offset = 0;
        while (!m_stopFlood) {
            const ssize_t sent = ::write(m_master, records + offset, sizeof records - offset);
            if (sent > 0) {
                m_flooded += static_cast<uint64_t>(sent);
                offset = (offset + static_cast<size_t>(sent)) % sizeof records;
            } else {
                pollfd fd{m_master, POLLOUT, 0};
                ::poll(&fd, 1, 1);
            }
        }
    });
}

void PtyUnitServer::endFlood()
{
    m_stopFlood = true;
    if (m_flood.joinable())
        m_flood.join();
    if (m_input)
        m_input->setEnabled(true);
}

void PtyUnitServer::hangUp()
{
    endFlood();
    m_input.reset();
    m_stream.stop();
    for (int* fd : {&m_master, &m_slave}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

} // namespace korvex::test
