// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/SignalGenerator.h"

#include "core/MeasureData.h"

#include <cmath>

namespace korvex {
namespace {

constexpr double kPi = 3.14159265358979323846;
// 2^23 codes span the 2.5 V full scale, which is 3,355,443.2 codes per volt.
constexpr double kCodesPerVolt = 8388608.0 / SignalGenerator::kFullScaleVolts;
constexpr int64_t kZeroCode = kMidScaleCode;

} // namespace

// Any channel other than 1 takes channel 0's settings. The seed is mixed with channel + 1, so the
// two channels of one signal draw different noise, and converter noise is taken at the rate 1 /
// period.
SignalGenerator::SignalGenerator(const EmulatedSignal& signal, int32_t channel, float periodMs)
    : m_channel(signal.channels[channel == 1 ? 1 : 0]),
      m_periodSeconds(static_cast<double>(periodMs) / 1000.0),
      m_noiseRms(m_channel.converterNoise ? ConverterNoiseRms(1.0 / m_periodSeconds)
                                          : m_channel.noiseRmsVolts),
      m_randomState(signal.seed ^ (0x9E3779B97F4A7C15ull * static_cast<uint64_t>(channel + 1)))
{
    // Each tone turns by 2πfT per sample: a 50 Hz tone at a 1 ms period turns by 0.1π each sample.
    for (int32_t i = 0; i < m_channel.toneCount; ++i) {
        const double step = 2.0 * kPi * m_channel.tones[i].frequencyHz * m_periodSeconds;
        m_oscillators[i].stepCos = std::cos(step);
        m_oscillators[i].stepSin = std::sin(step);
    }
}

void SignalGenerator::resyncOscillators()
{
    const double t = static_cast<double>(m_sampleIndex) * m_periodSeconds;
    for (int32_t i = 0; i < m_channel.toneCount; ++i) {
        const EmulatedTone& tone = m_channel.tones[i];
        // The phase is reduced to whole turns before the sine, so long streams stay exact.
        const double turns = tone.frequencyHz * t + tone.phaseDegrees / 360.0;
        // Keeping only the fraction of a turn holds the argument in [0, 2π), however large t
        // grows.
        const double phase = 2.0 * kPi * (turns - std::floor(turns));
        m_oscillators[i].cos = std::cos(phase);
        m_oscillators[i].sin = std::sin(phase);
    }
}

int32_t SignalGenerator::nextCode()
{
    // This also runs for sample 0, which sets the starting phases.
    if (m_sampleIndex % kResyncSamples == 0)
        resyncOscillators();
    ++m_sampleIndex;
    double volts = m_channel.dcVolts;
    for (int32_t i = 0; i < m_channel.toneCount; ++i) {
        Oscillator& o = m_oscillators[i];
        // The sine is read before the turn, so sample n carries the phase at time nT.
        volts += m_channel.tones[i].peakVolts * o.sin;
        // This is a complex multiplication by the step phasor; the new cosine is held in a
        // temporary because the sine update needs the old one.
        const double turnedCos = o.cos * o.stepCos - o.sin * o.stepSin;
        o.sin = o.sin * o.stepCos + o.cos * o.stepSin;
        o.cos = turnedCos;
    }
    if (m_noiseRms > 0.0)
        volts += m_noiseRms * nextGaussian();
    return VoltsToCode(volts);
}

int32_t SignalGenerator::VoltsToCode(double volts)
{
    // For example, 1.25 V gives an offset of 4,194,304 codes.
    const double offset = std::round(volts * kCodesPerVolt);
    // The comparison is negated so that NaN also gives code 0.
    if (!(offset > -static_cast<double>(kZeroCode)))
        return 0;
    if (offset > static_cast<double>(kMaxCode - kZeroCode))
        return static_cast<int32_t>(kMaxCode);
    return static_cast<int32_t>(kZeroCode + static_cast<int64_t>(offset));
}

// splitmix64: small, fast and the same on every platform, so a seed means the same noise.
uint64_t SignalGenerator::nextRandom()
{
    uint64_t z = (m_randomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Box-Muller: two uniform numbers give two independent standard normal values.
double SignalGenerator::nextGaussian()
{
    // Every second call returns the sine partner of the previous draw, so each pair of values
    // costs two random numbers.
    if (m_haveSpare) {
        m_haveSpare = false;
        return m_spareGaussian;
    }
    constexpr double kUnit = 1.0 / 9007199254740992.0;                         // 2^-53
    // Taking the top 53 bits and adding one keeps u1 above zero, so the logarithm stays finite.
    const double u1 = (static_cast<double>(nextRandom() >> 11) + 1.0) * kUnit; // (0, 1]
    const double u2 = static_cast<double>(nextRandom() >> 11) * kUnit;
    const double radius = std::sqrt(-2.0 * std::log(u1));
    m_spareGaussian = radius * std::sin(2.0 * kPi * u2);
    m_haveSpare = true;
    return radius * std::cos(2.0 * kPi * u2);
}

} // namespace korvex
