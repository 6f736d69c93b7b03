// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SampleStream.h"

#include <cstdint>
#include <vector>

namespace korvex::test {

constexpr double kTestVoltsPerCode = 5.0 / 16777216.0;

// A stream held in memory: codes and their volts.
struct TestStream
{
    double rateHz = 0.0;
    std::vector<int32_t> codes;
    std::vector<double> volts;
};

// The signal of fixtures/make_fixtures.py, sample for sample: 0.1 V, a 1 mV sine at 0.03 Hz,
// a 10 µV sine at 1 Hz and uniform-sum noise of 20 µV RMS.
TestStream FixtureSignal(double rateHz, double seconds, uint64_t seed);

// Gaussian white noise of RMS sigmaV about dcV plus a ramp and a sine, rounded to codes.
struct SignalRecipe
{
    double rateHz = 1000.0;
    int64_t count = 0;
    double dcV = 0.1;
    double sigmaV = 20e-6;
    double rampVPerHour = 0.0;
    double sineVPeak = 0.0;
    double sineHz = 0.0;
    uint32_t seed = 1;
};
TestStream MakeSignal(const SignalRecipe& recipe);

// Hands the stream to a consumer in blocks of blockSize; a restart (a block that is not
// contiguous with the previous one) comes before each index in restartsAt.
void Deliver(const TestStream& stream, SampleConsumer& consumer, int32_t blockSize,
             const std::vector<int64_t>& restartsAt = {});

} // namespace korvex::test
