#include "PtyUnitServer.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace korvex::test {

PtyUnitServer::PtyUnitServer(const EmulatedSignal& signal) : m_unit(signal) {}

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
    m_thread = std::thread([this] { serve(); });
    return true;
}

void PtyUnitServer::hangUp()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

void PtyUnitServer::serve()
{
    uint8_t input[256];
    uint8_t output[4096];
    size_t outputLength = 0;
    size_t outputSent = 0;
    while (!m_stop) {
        pollfd fd{m_master, POLLIN, 0};
        if (::poll(&fd, 1, 1) > 0 && (fd.revents & POLLHUP) != 0)
            ::usleep(1000); // no slave open yet: poll does not wait
        const ssize_t got = ::read(m_master, input, sizeof input);
        if (got > 0)
            m_unit.receive(input, static_cast<size_t>(got), m_clock.nowNs());
        m_unit.advanceTo(m_clock.nowNs());
        if (outputSent == outputLength) {
            outputLength = m_unit.take(output, sizeof output);
            outputSent = 0;
        }
        if (outputSent < outputLength) {
            const ssize_t sent = ::write(m_master, output + outputSent, outputLength - outputSent);
            if (sent > 0)
                outputSent += static_cast<size_t>(sent);
        }
    }
}

} // namespace korvex::test
