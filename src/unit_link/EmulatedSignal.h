// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

namespace korvex {

// What the emulated KVX2200M sees at its inputs: per channel a sum of sines, white noise and
// a DC level, all in volts at the converter input.
struct EmulatedTone
{
    double frequencyHz = 0.0;
    double peakVolts = 0.0;
    double phaseDegrees = 0.0;
};

struct EmulatedChannel
{
    static constexpr int32_t kMaxTones = 8;

    EmulatedTone tones[kMaxTones];
    int32_t toneCount = 0;
    double noiseRmsVolts = 0.0;
    // True: the noise is the converter's own, growing with the output data rate
    // (ConverterNoiseRms); noiseRmsVolts is then not used.
    bool converterNoise = false;
    double dcVolts = 0.0;
    // True: the channel sends a counter instead of a signal, one code more per sample period
    // from the moment the unit is opened, wrapping at 2^24, whether a stream runs or not. A
    // recording of it shows every sample lost or repeated.
    bool ramp = false;
};

struct EmulatedSignal
{
    static constexpr int32_t kChannelCount = 2;

    EmulatedChannel channels[kChannelCount];
    uint64_t seed = 1; // the noise of every stream is the same for the same seed
};

// The bench signal of the emulated unit: CH0 a 1 kHz tone of 1 V peak with its 2nd and 3rd
// harmonics at -60 and -70 dB, CH1 50 Hz mains hum with its 3rd harmonic on a 0.1 V offset;
// both over the converter's own noise.
EmulatedSignal DefaultEmulatedSignal();

// RMS noise in volts of a sigma-delta converter at a given output data rate: a floor of 2 uV
// at the slow rates rising with the square root of the rate to about 20 uV at 31250 samples
// per second, as the wider digital filter passes more of the modulator's shaped noise.
double ConverterNoiseRms(double samplesPerSecond);

// Reads a signal description (the text after "--emulated-unit="). Terms are separated by
// commas, the two channels by a semicolon (CH0 first; a single channel is given to both):
//   sine:FREQ_HZ:PEAK_V[:PHASE_DEG]   a tone (at most 8 per channel)
//   noise:RMS_V | noise:auto          white noise; auto = the converter's own
//   dc:VOLTS                          a constant level
//   seed:N                            seed of the noise (either channel; whole signal)
//   ramp                              the counter described above, instead of a signal
// Example: "sine:1000:1.0,sine:3000:0.001,noise:0.00002;dc:0.1,seed:7".
// Returns false with a one-line explanation in error when the text cannot be used.
bool ParseEmulatedSignal(const QString& text, EmulatedSignal& signal, QString& error);

} // namespace korvex
