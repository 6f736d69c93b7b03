// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/EmulatorClock.h"

#include <chrono>

namespace korvex {

uint64_t WallClock::nowNs()
{
    // steady_clock never goes back, so differences of readings are elapsed time.
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

uint64_t TestClock::nowNs()
{
    // Returns the present time, then steps it: with a step of 1000, readings go 0, 1000, 2000.
    const uint64_t now = m_now;
    m_now += m_step;
    return now;
}

} // namespace korvex
