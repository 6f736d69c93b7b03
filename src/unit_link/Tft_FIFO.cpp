// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/Tft_FIFO.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace korvex {
namespace {

constexpr uint8_t kCr = 0x0D;
constexpr size_t kOkReplySize = 3; // "O", "K", CR

} // namespace

Tft_FIFO::Tft_FIFO(FtDriver& driver) : m_driver(driver)
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &timer, [this] { OnTimeOut(); });
    m_pollTick.setSingleShot(true);
    m_pollTick.setTimerType(Qt::PreciseTimer);
    m_pollTick.setInterval(kPollIntervalMs);
}

Tft_FIFO::~Tft_FIFO()
{
    Close();
}

bool Tft_FIFO::Open(uint32_t transferSize)
{
    if (handleOpen)
        return true;
    lastStatus = m_driver.open(0);
    if (lastStatus != kFtOk)
        return false;
    handleOpen = true;
    lastStatus = m_driver.setUsbParameters(transferSize, 0);
    if (lastStatus != kFtOk) {
        closeDevice();
        return false;
    }
    return Purge();
}

bool Tft_FIFO::Purge()
{
    if (!handleOpen)
        return false;
    lastStatus = m_driver.purge(kFtPurgeRx | kFtPurgeTx);
    if (lastStatus == kFtOk)
        return true;
    closeDevice();
    return false;
}

void Tft_FIFO::Close()
{
    if (!handleOpen)
        return;
    Purge();
    if (handleOpen) {
        lastStatus = m_driver.close();
        handleOpen = false;
    }
}

// After a failed step the device is closed; lastStatus keeps the failure, not the close.
void Tft_FIFO::closeDevice()
{
    m_driver.close();
    handleOpen = false;
}

bool Tft_FIFO::SendCommand(const char* text)
{
    if (!handleOpen || text == nullptr)
        return false;
    const size_t length = strnlen(text, kMaxCommandLength + 1);
    if (length > kMaxCommandLength)
        return false;
    std::memcpy(m_frame, text, length);
    m_frame[length] = kCr;
    const uint32_t frameLength = static_cast<uint32_t>(length + 1);
    uint32_t written = 0;
    lastStatus = m_driver.write(m_frame, frameLength, written);
    // A frame the driver took only in part is not a command the unit can read.
    return lastStatus == kFtOk && written == frameLength;
}

bool Tft_FIFO::SendCommandWaitOK(const char* text)
{
    if (!handleOpen || !SendCommand(text))
        return false;
    StartTimeOut();
    uint8_t reply[4];
    size_t collected = 0;
    while (!timedOut && collected < kOkReplySize) {
        uint32_t got = 0;
        if (!ReadAvailable(reply + collected, sizeof reply - collected, got))
            got = 0; // a failed poll counts as nothing received; the time-out ends the wait
        pumpEvents(got == 0);
        collected += got;
    }
    if (collected < kOkReplySize) {
        // The time-out is seen only when the event pump has run; a reply that came in while
        // this process was not running is a reply, not a silence.
        uint32_t got = 0;
        if (ReadAvailable(reply + collected, sizeof reply - collected, got))
            collected += got;
    }
    StopTimeOut();
    return collected >= kOkReplySize && reply[0] == 'O' && reply[1] == 'K' && reply[2] == kCr;
}

bool Tft_FIFO::SendCommandReadLine(const char* text, char* reply, size_t capacity)
{
    if (!handleOpen || reply == nullptr || capacity == 0 || !SendCommand(text))
        return false;
    StartTimeOut();
    // The line ends at its CR, after 16 bytes, or when the reply area is full; every read is
    // bounded by what is left of that, so nothing is written beyond the reply area.
    const size_t limit = std::min(capacity, kReplyLineLimit);
    size_t position = 0;
    bool done = false;
    bool idle = false;
    while (!done) {
        // Once the time-out has been seen, one more look is taken at what has arrived, as in
        // SendCommandWaitOK.
        const bool lastLook = timedOut;
        if (!lastLook)
            pumpEvents(idle);
        uint32_t got = 0;
        if (!ReadAvailable(scratch, limit - position, got))
            break;
        idle = got == 0;
        if (got > 0) {
            std::memcpy(reply + position, scratch, got);
            position += got;
            done = static_cast<uint8_t>(reply[position - 1]) == kCr || position >= limit;
        }
        if (lastLook)
            break;
    }
    StopTimeOut();
    if (position == 0 || static_cast<uint8_t>(reply[position - 1]) != kCr)
        return false;
    reply[position - 1] = '\0';
    return true;
}

bool Tft_FIFO::ReadAvailable(uint8_t* destination, size_t capacity, uint32_t& count)
{
    if (!handleOpen)
        return false;
    lastStatus = m_driver.getQueueStatus(rxQueued);
    if (lastStatus != kFtOk)
        return false;
    const uint32_t wanted = static_cast<uint32_t>(std::min<size_t>(rxQueued, capacity));
    if (wanted == 0) {
        count = 0;
        return true;
    }
    uint32_t got = 0;
    lastStatus = m_driver.read(destination, wanted, got);
    count = got;
    return lastStatus == kFtOk;
}

bool Tft_FIFO::ReadExact(uint8_t* destination, uint32_t n, uint32_t& count)
{
    if (!handleOpen)
        return false;
    lastStatus = m_driver.getQueueStatus(rxQueued);
    if (lastStatus != kFtOk)
        return false;
    if (rxQueued < n) {
        count = 0;
        return true;
    }
    // The queue said n bytes are there; a driver that hands out fewer in one read is asked
    // again for the rest. Whatever still falls short is a link failure.
    uint32_t delivered = 0;
    while (delivered < n) {
        uint32_t got = 0;
        lastStatus = m_driver.read(destination + delivered, n - delivered, got);
        if (lastStatus != kFtOk || got == 0)
            break;
        delivered += got;
    }
    if (delivered != n) {
        count = 0;
        return false;
    }
    count = n;
    return true;
}

void Tft_FIFO::SetTimeOut(uint32_t milliseconds)
{
    timer.stop();
    timedOut = false;
    timeOutMs = milliseconds;
}

void Tft_FIFO::StartTimeOut()
{
    timedOut = false;
    timer.setInterval(static_cast<int>(std::min<uint32_t>(timeOutMs, INT32_MAX)));
    timer.start();
}

void Tft_FIFO::StopTimeOut()
{
    timer.stop();
    timedOut = false;
}

void Tft_FIFO::OnTimeOut()
{
    timer.stop();
    timedOut = true;
}

void Tft_FIFO::pumpEvents(bool idle)
{
    if (!idle) {
        QCoreApplication::processEvents();
        return;
    }
    m_pollTick.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    m_pollTick.stop();
}

} // namespace korvex
