// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpectrumTestSignals.h"

#include "spectrum/WelchAverager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace korvex::test {

// Starts the consumer with the rate and a scale of 2.5 V over 2^23 codes, hands the samples over
// as consecutive blocks with their first index, then ends the stream; for example, 5000 samples in
// blocks of 1500 go as 1500, 1500, 1500 and 500.
void DeliverVolts(SampleConsumer& consumer, const std::vector<double>& volts, double sampleRateHz,
                  int32_t blockSize)
{
    SampleStreamFormat format;
    format.sampleRateHz = sampleRateHz;
    format.voltsPerCode = 2.5 / 8388608.0;
    consumer.begin(format);
    const int64_t total = static_cast<int64_t>(volts.size());
    for (int64_t first = 0; first < total; first += blockSize) {
        SampleBlock block;
        block.firstIndex = first;
        block.volts = volts.data() + first;
        block.count = static_cast<int32_t>(std::min<int64_t>(blockSize, total - first));
        consumer.consume(block);
    }
    consumer.end();
}

AveragedSpectrum WelchOf(const std::vector<double>& volts, double sampleRateHz,
                         const WelchSettings& settings, int32_t blockSize)
{
    WelchAverager averager;
    std::string error;
    // A failed setSettings is recorded with its message but does not stop the call, which still
    // delivers the samples and returns whatever the averager holds.
    EXPECT_TRUE(averager.setSettings(settings, error)) << error;
    DeliverVolts(averager, volts, sampleRateHz, blockSize);
    AveragedSpectrum spectrum;
    averager.result(spectrum);
    return spectrum;
}

std::vector<double> Sine(int32_t count, double peakVolts, double cyclesPerSample)
{
    constexpr double kTwoPi = 6.283185307179586476925286766559;
    std::vector<double> volts(static_cast<size_t>(count));
    // The phase is reduced to within one cycle before scaling by 2π, so sin gets a small argument
    // even for late samples.
    for (int32_t i = 0; i < count; ++i)
        volts[static_cast<size_t>(i)] =
            peakVolts * std::sin(kTwoPi * std::fmod(cyclesPerSample * i, 1.0));
    return volts;
}

} // namespace korvex::test
