// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace korvex {

// The time base of the emulated unit: a nanosecond counter from an arbitrary origin that may
// wrap around. The unit only ever looks at differences of two readings (taken modulo 2^64),
// so a clock that is stepped on by huge amounts keeps working for ever. The unit streams the
// records that are due by the time it is asked, so the clock decides how fast a measurement
// runs: real time in the program, controlled time in tests.
class EmulatorClock
{
public:
    virtual ~EmulatorClock() = default;
    virtual uint64_t nowNs() = 0;
};

// Real elapsed time (monotonic).
class WallClock : public EmulatorClock
{
public:
    uint64_t nowNs() override;
};

// Time that moves only when told to: advance() moves it at once, and a step per reading moves
// it on every time the unit looks at it (each driver call), so a measurement runs through a
// polling loop without anyone advancing the clock by hand. runFree() makes every record of a
// stream due at the first look after the start: the link then takes them as fast as it can.
class TestClock : public EmulatorClock
{
public:
    uint64_t nowNs() override;

    void advance(uint64_t ns) { m_now += ns; }
    void setStepPerReading(uint64_t ns) { m_step = ns; }
    void runFree() { m_step = kFreeRunningStepNs; }

    // Longer than the longest stream the unit can be asked for (0xFFFFF records at 1.25 per
    // second last 233 hours), short enough that a difference of two readings never wraps.
    static constexpr uint64_t kFreeRunningStepNs = uint64_t{1000} * 3600 * 1000 * 1000 * 1000;

private:
    uint64_t m_now = 0;
    uint64_t m_step = 0;
};

} // namespace korvex
