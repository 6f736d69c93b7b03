// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "unit_link/EmulatedSignal.h"
#include "unit_link/SignalGenerator.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace korvex {

// Ways the emulated unit can be told to misbehave, for tests of the failure paths.
struct EmulatorFaults
{
    bool absent = false;                                  // no unit on the bus: opening fails
    bool silent = false;                                  // takes commands but sends nothing back
    QByteArray modelName = QByteArrayLiteral("KVX2200M"); // the reply to "U?"
    QByteArray refusedCommand;       // this command text (without CR) is answered "NG"
    int64_t recordWithoutCr = -1;    // record k of a stream (from 0) is sent without its CR
    int64_t unplugAfterRecords = -1; // the unit is pulled out after sending k records
    int64_t silentAfterRecords = -1; // the unit sends nothing more after k records of a stream,
                                     // but stays connected and takes commands
};

// The KVX2200M's command language and sample stream, without any transport: bytes written
// to the unit go in through receive(), the bytes it sends wait in an output queue of the
// size of the host driver's receive buffer. Sample records are made as they fall due on the
// clock the caller passes in (records due = elapsed time x rate since the start command),
// so a stream neither loses nor repeats a record however irregularly it is polled. When the
// output queue is full, further due records are held back, as the FIFO bridge's flow control
// holds the unit, and follow as soon as there is room again.
// Used by EmulatedFtDriver in the program and tests, and behind a pseudo-terminal in tests.
class Kvx2200mEmulator
{
public:
    static constexpr size_t kOutputCapacity = 65536; // a power of two
    static constexpr size_t kLineCapacity = 32;      // the unit's command line buffer
    static constexpr int32_t kRecordBytes = 7;

    // outputCapacity (a power of two) is the size of the output queue: the host driver's
    // receive buffer by default, or a bridge chip's own small buffer where the unit is served
    // behind a port with buffers of its own.
    explicit Kvx2200mEmulator(const EmulatedSignal& signal = DefaultEmulatedSignal(),
                              size_t outputCapacity = kOutputCapacity);

    // The host opens the unit at nowNs: the ramp signal counts from the first opening.
    void open(uint64_t nowNs);
    // A real unit sends its first record a while after the start command, as its digital
    // filter settles: 1 ms and one conversion (three under Sinc3) before the first record
    // falls due. Off unless set, so that the records of a stream fall due exactly on its
    // sample periods.
    void setRestartDelay(bool likeARealUnit) { m_realRestartDelay = likeARealUnit; }
    // The delay between a start command and its first record's conversion, at the present
    // rate and filter.
    uint64_t restartDelayNs() const;

    // Bytes from the program, taken at time nowNs. A command ends with CR.
    void receive(const uint8_t* bytes, size_t count, uint64_t nowNs);
    // Makes the records due by nowNs.
    void advanceTo(uint64_t nowNs);

    size_t queued() const { return m_queued; }
    // Moves up to maxBytes queued bytes, oldest first, to destination; returns how many.
    size_t take(uint8_t* destination, size_t maxBytes);
    // Drops every queued byte (the host purging its receive buffer); a stream goes on.
    void discardOutput();

    EmulatorFaults& faults() { return m_faults; }
    // True once a stream reached faults().unplugAfterRecords; plugIn() connects it again.
    bool unplugged() const { return m_unplugged; }
    void plugIn();

    bool sinc3() const { return m_sinc3; }
    int32_t rateIndex() const { return m_rateIndex; }
    int32_t channel() const { return m_channel; }
    bool streaming() const { return m_streaming; }
    // Records of the present (or last) stream sent so far, and the count it was asked for.
    int64_t recordsSent() const { return m_sent; }
    int64_t streamCount() const { return m_count; }
    const EmulatedSignal& signal() const { return m_signal; }

    static constexpr const char* kVersionText = "V1.02";

private:
    void execute(const char* line, size_t length, uint64_t nowNs);
    bool parseStart(const char* line, size_t length, int32_t& channel, int64_t& count) const;
    void startStream(int32_t channel, int64_t count, uint64_t nowNs);
    void makeRecords(int64_t records);
    // True once the unit has been pulled out (the unplug fault has been reached).
    bool pulledOut();
    void reply(const char* text, size_t length);
    void put(const uint8_t* bytes, size_t count);
    size_t room() const { return m_capacity - m_queued; }

    EmulatedSignal m_signal;
    EmulatorFaults m_faults;
    bool m_unplugged = false;

    size_t m_capacity;
    std::unique_ptr<uint8_t[]> m_output;
    size_t m_head = 0; // index of the oldest queued byte
    size_t m_queued = 0;

    char m_line[kLineCapacity] = {};
    size_t m_lineLength = 0;
    bool m_lineOverflow = false;

    // The unit's power-on configuration: the fastest rate, Sinc5+Sinc1, CH0.
    int32_t m_rateIndex = 16;
    bool m_sinc3 = false;

    bool m_streaming = false;
    bool m_allDue = false;
    int32_t m_channel = 0;
    int64_t m_count = 0;
    int64_t m_sent = 0;
    uint64_t m_startNs = 0; // when the stream's first conversion begins
    double m_periodNs = 0.0;
    bool m_realRestartDelay = false;
    bool m_opened = false;
    uint64_t m_openNs = 0;
    int64_t m_rampFirst = 0; // the ramp's code of the stream's first record
    std::optional<SignalGenerator> m_generator;
};

} // namespace korvex
