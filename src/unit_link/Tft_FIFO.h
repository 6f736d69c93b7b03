// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "unit_link/FtDriver.h"

#include <QTimer>

#include <cstddef>
#include <cstdint>

namespace korvex {

// The byte link to the KVX2200M through its USB FIFO bridge, always device 0 of the driver:
// open, purge and close the device, send a command framed with CR, wait for "OK" CR, collect
// one reply line, and hand out received bytes (all that fit, or exactly n or none). Every wait
// is bounded by a time-out timer and keeps the user interface alive by pumping the event
// loop while it polls. Every failure is a false result; the driver's status stays in
// driverStatus(). GUI thread only; one link operation at a time.
class Tft_FIFO
{
public:
    static constexpr size_t kMaxCommandLength = 19; // characters before the CR
    static constexpr size_t kReplyLineLimit = 16;   // a reply line ends after 16 bytes
    static constexpr uint32_t kDefaultTimeOutMs = 500;
    static constexpr size_t kScratchSize = 10000;

    // The driver must outlive the link.
    explicit Tft_FIFO(FtDriver& driver);
    ~Tft_FIFO();
    Tft_FIFO(const Tft_FIFO&) = delete;
    Tft_FIFO& operator=(const Tft_FIFO&) = delete;

    // Opens device 0, sets the USB in-transfer size, purges. True at once if already open.
    bool Open(uint32_t transferSize);
    // Empties both driver queues; a failure closes the device.
    bool Purge();
    // Purges and closes the device if it is open.
    void Close();

    // Sends text (at most 19 characters, a C string) followed by CR in one write.
    bool SendCommand(const char* text);
    // Sends text, then waits for the reply "OK" CR within the time-out.
    bool SendCommandWaitOK(const char* text);
    // Sends text, then collects one reply line ending in CR into reply (capacity bytes, at
    // least 2) within the time-out; the CR becomes a terminating zero. A line that reaches
    // 16 bytes or fills the reply area without its CR is false; later bytes stay queued.
    bool SendCommandReadLine(const char* text, char* reply, size_t capacity);
    // Reads the queued bytes that fit into capacity; the rest stay queued, in order.
    bool ReadAvailable(uint8_t* destination, size_t capacity, uint32_t& count);
    // Delivers exactly n bytes into destination (room for n), or none (count 0, true) while
    // fewer are queued. False is a link failure.
    bool ReadExact(uint8_t* destination, uint32_t n, uint32_t& count);

    void SetTimeOut(uint32_t milliseconds);
    void StartTimeOut();
    void StopTimeOut();
    void OnTimeOut();

    bool isOpen() const { return handleOpen; }
    FtStatus driverStatus() const { return lastStatus; }
    uint32_t queuedBytes() const { return rxQueued; }
    bool hasTimedOut() const { return timedOut; }
    uint32_t timeOutSetting() const { return timeOutMs; }

private:
    // Runs pending GUI events. When the last poll brought nothing, it also waits for the
    // next event, at most one poll interval, so that a wait does not keep a core busy.
    void pumpEvents(bool idle);
    // Closes the device after a failed step.
    void closeDevice();

    static constexpr int kPollIntervalMs = 1;

    FtDriver& m_driver;
    bool handleOpen = false;
    FtStatus lastStatus = kFtOk;
    uint32_t rxQueued = 0;
    QTimer timer;
    QTimer m_pollTick; // wakes an idle wait after one poll interval
    bool timedOut = false;
    uint8_t scratch[kScratchSize] = {};
    uint32_t timeOutMs = kDefaultTimeOutMs;
    uint8_t m_frame[kMaxCommandLength + 1] = {};
};

} // namespace korvex
