// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SampleStream.h"

#include <cstdint>

namespace korvex {

// Checks a stream of the emulated unit's ramp signal, whose code counts up by one per sample
// period modulo 2^24: inside a run every sample must follow its predecessor by exactly one,
// and across a restart the jump tells how many samples the unit converted while nobody
// recorded them.
class RampCheck : public SampleConsumer
{
public:
    void begin(const SampleStreamFormat& format) override;
    void consume(const SampleBlock& block) override;

    // Samples inside runs that did not follow their predecessor by one (lost or repeated).
    int64_t breaksInsideRuns() const { return m_breaks; }
    // Samples the ramp counted across the restarts without their being recorded.
    int64_t samplesLostAtRestarts() const { return m_lost; }
    int64_t restarts() const { return m_restarts; }
    int64_t samples() const { return m_samples; }

private:
    bool m_havePrevious = false;
    int32_t m_previous = 0;
    int64_t m_breaks = 0;
    int64_t m_lost = 0;
    int64_t m_restarts = 0;
    int64_t m_samples = 0;
};

} // namespace korvex
