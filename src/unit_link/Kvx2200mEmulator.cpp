// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/Kvx2200mEmulator.h"

#include "unit_link/RateTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvex {
namespace {

constexpr uint8_t kCr = 0x0D;
// A character's position in this text is the rate index it selects: "F0" picks 0 and "FX" picks
// 16.
constexpr char kRateDigits[] = "0123456789ABCDEFX"; // rate index 0..16
constexpr char kUpperHex[] = "0123456789ABCDEF";
// put() and take() wrap positions by masking with capacity minus one, which only works for a power
// of two.
static_assert((Kvx2200mEmulator::kOutputCapacity & (Kvx2200mEmulator::kOutputCapacity - 1)) == 0,
              "a power of two");

bool equals(const char* line, size_t length, const char* text)
{
    return length == std::strlen(text) && std::memcmp(line, text, length) == 0;
}

int32_t upperHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

Kvx2200mEmulator::Kvx2200mEmulator(const EmulatedSignal& signal, size_t outputCapacity)
    : m_signal(signal), m_capacity(outputCapacity),
      m_output(std::make_unique<uint8_t[]>(outputCapacity))
{
}

void Kvx2200mEmulator::receive(const uint8_t* bytes, size_t count, uint64_t nowNs)
{
    // Records that fell due before these bytes arrived go out before any reply to them.
    advanceTo(nowNs);
    for (size_t i = 0; i < count; ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (bytes[i] == kCr) {
            // A line too long for the buffer gets a single NG at its CR instead of running the
            // part that fit.
            if (m_lineOverflow)
                reply("NG", 2);
            else
                execute(m_line, m_lineLength, nowNs);
            m_lineLength = 0;
            m_lineOverflow = false;
        } else if (m_lineLength < kLineCapacity) {
            m_line[m_lineLength++] = c;
        } else {
            m_lineOverflow = true;
        }
    }
}

void Kvx2200mEmulator::execute(const char* line, size_t length, uint64_t nowNs)
{
    // This check comes first, so the fault can refuse even a valid command; an empty text refuses
    // nothing.
    const QByteArray& refused = m_faults.refusedCommand;
    if (!refused.isEmpty() && static_cast<size_t>(refused.size()) == length &&
        std::memcmp(refused.constData(), line, length) == 0) {
        reply("NG", 2);
        return;
    }
    int32_t channel = 0;
    int64_t count = 0;
    if (equals(line, length, "?")) {
        reply("OK", 2);
    } else if (equals(line, length, "S3") || equals(line, length, "S5")) {
        m_sinc3 = line[1] == '3';
        reply("OK", 2);
    } else if (length == 2 && line[0] == 'F' && line[1] != '\0' &&
               std::strchr(kRateDigits, line[1]) != nullptr) {
        // strchr also matches the terminator, which would give index 17; the '\0' test above rules
        // that out.
        m_rateIndex = static_cast<int32_t>(std::strchr(kRateDigits, line[1]) - kRateDigits);
        reply("OK", 2);
    } else if (equals(line, length, "U?")) {
        reply(m_faults.modelName.constData(), static_cast<size_t>(m_faults.modelName.size()));
    } else if (equals(line, length, "V?")) {
        reply(kVersionText, std::strlen(kVersionText));
    } else if (equals(line, length, "AX")) {
        m_streaming = false; // what is already queued stays queued
    } else if (parseStart(line, length, channel, count)) {
        startStream(channel, count, nowNs);
    } else {
        reply("NG", 2);
    }
}

// "A", the channel digit 0 or 1, then the count as five upper-case hexadecimal digits.
bool Kvx2200mEmulator::parseStart(const char* line, size_t length, int32_t& channel,
                                  int64_t& count) const
{
    if (length != 7 || line[0] != 'A' || (line[1] != '0' && line[1] != '1'))
        return false;
    count = 0;
    for (size_t i = 2; i < 7; ++i) {
        const int32_t digit = upperHexValue(line[i]);
        if (digit < 0)
            return false;
        // "A100010" gives channel 1 and a count of 16; five digits allow at most 0xFFFFF records.
        count = count * 16 + digit;
    }
    channel = line[1] - '0';
    return true;
}

// Only the first opening sets the ramp's origin; later openings keep it.
void Kvx2200mEmulator::open(uint64_t nowNs)
{
    if (m_opened)
        return;
    m_opened = true;
    m_openNs = nowNs;
}

uint64_t Kvx2200mEmulator::restartDelayNs() const
{
    if (!m_realRestartDelay)
        return 0;
    constexpr double kCommandNs = 1e6;
    const double conversions = m_sinc3 ? 3.0 : 1.0;
    const double periodNs = static_cast<double>(RatePeriod(m_rateIndex, m_sinc3)) * 1e6;
    // Index 16 under Sinc5 has a 0.032 ms period, so the delay is 1,000,000 + 32,000 = 1,032,000
    // ns; under Sinc3 it is 1,096,000 ns.
    return static_cast<uint64_t>(kCommandNs + conversions * periodNs);
}

// A new start replaces any running stream, and a fresh generator restarts the signal at sample 0.
void Kvx2200mEmulator::startStream(int32_t channel, int64_t count, uint64_t nowNs)
{
    const float periodMs = RatePeriod(m_rateIndex, m_sinc3);
    m_channel = channel;
    m_count = count;
    m_sent = 0;
    m_startNs = nowNs + restartDelayNs();
    m_periodNs = static_cast<double>(periodMs) * 1e6;
    // Record k is converted at the end of period k + 1 after the start; the ramp has counted
    // the periods since the unit was opened by then. Differences of clock readings are taken
    // modulo 2^64, as everywhere in the unit.
    const double sinceOpen = static_cast<double>(m_startNs - m_openNs);
    // Opened at 0, started at 1,000,000 ns, with a 32,000 ns period: floor(31.25) + 1 = 32. The
    // modulus keeps the code within 24 bits.
    m_rampFirst =
        static_cast<int64_t>(std::fmod(std::floor(sinceOpen / m_periodNs) + 1.0, 16777216.0));
    m_allDue = false;
    m_generator.emplace(m_signal, channel, periodMs);
    m_streaming = count > 0;
}

void Kvx2200mEmulator::advanceTo(uint64_t nowNs)
{
    if (!m_streaming || m_unplugged)
        return;
    int64_t due = m_count;
    if (!m_allDue) {
        // A reading before the start (a clock stepped backwards, or the unit still settling)
        // counts as no time at all.
        const uint64_t elapsed = nowNs - m_startNs;
        if (elapsed > (uint64_t{1} << 63))
            return;
        // Record k falls due after k + 1 periods: with 32,000 ns periods, 100,000 ns elapsed makes
        // 3 records due.
        const double periods = std::floor(static_cast<double>(elapsed) / m_periodNs);
        if (periods < static_cast<double>(m_count))
            due = static_cast<int64_t>(periods);
        else
            m_allDue = true;
    }
    // m_sent falls behind the due count while records wait for room, so those records are caught
    // up here.
    makeRecords(due - m_sent);
}

void Kvx2200mEmulator::makeRecords(int64_t records)
{
    uint8_t record[kRecordBytes];
    record[kRecordBytes - 1] = kCr;
    // The loop pauses without losing records when a whole record does not fit, and stops for good
    // at the unplug or silence fault. Fault counts of -1 never match m_sent.
    for (int64_t i = 0; i < records && room() >= kRecordBytes && !pulledOut() &&
                        m_sent != m_faults.silentAfterRecords;
         ++i) {
        // Ramp codes count on from m_rampFirst and wrap from 0xFFFFFF to 0; the generator is not
        // advanced.
        int32_t code = m_signal.channels[m_channel].ramp
                           ? static_cast<int32_t>((m_rampFirst + m_sent) & 0xFFFFFF)
                           : m_generator->nextCode();
        for (int32_t digit = 5; digit >= 0; --digit, code >>= 4)
            record[digit] = static_cast<uint8_t>(kUpperHex[code & 0xF]);
        // That record goes out as its six digits only.
        put(record, m_sent == m_faults.recordWithoutCr ? kRecordBytes - 1 : kRecordBytes);
        ++m_sent;
    }
    // At the silence fault the stream stays marked as streaming but sends nothing.
    if (m_sent == m_count || pulledOut())
        m_streaming = false;
}

// This latches once m_sent reaches the fault count. It is checked before each record, so exactly
// that many records go out, and none for a count of 0.
bool Kvx2200mEmulator::pulledOut()
{
    if (m_sent == m_faults.unplugAfterRecords)
        m_unplugged = true;
    return m_unplugged;
}

void Kvx2200mEmulator::reply(const char* text, size_t length)
{
    // A reply that does not fit the host's full receive buffer is lost, as on the wire.
    if (room() < length + 1)
        return;
    put(reinterpret_cast<const uint8_t*>(text), length);
    put(&kCr, 1);
}

void Kvx2200mEmulator::put(const uint8_t* bytes, size_t count)
{
    // Records dropped here still count as sent in makeRecords().
    if (m_faults.silent)
        return;
    for (size_t i = 0; i < count; ++i)
        m_output[(m_head + m_queued + i) & (m_capacity - 1)] = bytes[i];
    m_queued += count;
}

size_t Kvx2200mEmulator::take(uint8_t* destination, size_t maxBytes)
{
    const size_t count = std::min(maxBytes, m_queued);
    if (count == 0)
        return 0;
    // With capacity 16, head 14 and 5 bytes: 2 bytes come from 14..15 and 3 from 0..2, and the
    // head becomes 3.
    const size_t first = std::min(count, m_capacity - m_head);
    std::memcpy(destination, m_output.get() + m_head, first);
    std::memcpy(destination + first, m_output.get(), count - first);
    m_head = (m_head + count) & (m_capacity - 1);
    m_queued -= count;
    return count;
}

void Kvx2200mEmulator::discardOutput()
{
    m_head = 0;
    m_queued = 0;
}

void Kvx2200mEmulator::plugIn()
{
    m_unplugged = false;
    // Clearing the count keeps pulledOut() from latching again at once, since m_sent may still
    // equal it; a new start command is needed to stream again.
    m_faults.unplugAfterRecords = -1;
}

} // namespace korvex
