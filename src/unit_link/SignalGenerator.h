// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "unit_link/EmulatedSignal.h"

#include <cstdint>

namespace korvex {

// Produces the converter codes of one channel of the emulated unit, sample after sample from
// the start of a stream. Two generators made with the same signal, channel and period give
// the same codes: the noise is drawn from a generator seeded by the signal's seed and the
// channel.
class SignalGenerator
{
public:
    static constexpr double kFullScaleVolts = 2.5;

    SignalGenerator(const EmulatedSignal& signal, int32_t channel, float periodMs);

    // The code of the next sample; the first call gives sample 0 at time 0.
    int32_t nextCode();

    // Input voltage to the 24-bit offset-binary code: 0x800000 + round(v / 2.5 * 2^23),
    // clipped to 0..0xFFFFFF as the converter clips.
    static int32_t VoltsToCode(double volts);

private:
    // Each tone is a unit phasor turned by its step every sample, which costs a few
    // multiplications instead of a sine; every kResyncSamples it is set again from the exact
    // phase, so rounding never builds up.
    struct Oscillator
    {
        double stepCos = 1.0;
        double stepSin = 0.0;
        double cos = 1.0;
        double sin = 0.0;
    };
    static constexpr int64_t kResyncSamples = 4096;

    void resyncOscillators();
    double nextGaussian();
    uint64_t nextRandom();

    EmulatedChannel m_channel;
    Oscillator m_oscillators[EmulatedChannel::kMaxTones];
    double m_periodSeconds;
    double m_noiseRms;
    int64_t m_sampleIndex = 0;
    uint64_t m_randomState;
    double m_spareGaussian = 0.0;
    bool m_haveSpare = false;
};

} // namespace korvex
