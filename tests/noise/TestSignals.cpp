// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSignals.h"

#include "core/MeasureData.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace korvex::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

int32_t ToCode(double volts)
{
    // Adding 0.5 before floor rounds half up; for example 0.1 V is 335544.32 codes above mid-scale
    // and becomes 335544.
    const double code = kMidScaleCode + std::floor(volts / kTestVoltsPerCode + 0.5);
    return static_cast<int32_t>(std::clamp(code, 0.0, double{kMaxCode}));
}

void AddSample(TestStream& s, double volts)
{
    const int32_t code = ToCode(volts);
    s.codes.push_back(code);
    // The volts are recomputed from the rounded code, so they carry the quantisation and always
    // agree with the codes.
    s.volts.push_back(static_cast<double>(OffsetFromMidScale(code)) * kTestVoltsPerCode);
}

} // namespace

TestStream FixtureSignal(double rateHz, double seconds, uint64_t seed)
{
    TestStream s;
    s.rateHz = rateHz;
    // The sample count is rounded, not truncated; 250 Hz for 60 s gives 15000.
    const auto n = static_cast<int64_t>(std::llround(rateHz * seconds));
    uint64_t state = seed;
    const double sigma = 20e-6;
    for (int64_t i = 0; i < n; ++i) {
        double u = 0.0;
        for (int k = 0; k < 3; ++k) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // The top 53 bits times 2^-53 give a uniform value in [0, 1). The sum of three has
            // mean 1.5 and standard deviation 0.5, so (u - 1.5) × 2 × sigma has RMS sigma.
            u += static_cast<double>(state >> 11) * 0x1.0p-53;
        }
        const double t = static_cast<double>(i) / rateHz;
        AddSample(s, 0.1 + 1e-3 * std::sin(2 * kPi * 0.03 * t) +
                         10e-6 * std::sin(2 * kPi * 1.0 * t) + (u - 1.5) * 2.0 * sigma);
    }
    return s;
}

TestStream MakeSignal(const SignalRecipe& r)
{
    TestStream s;
    s.rateHz = r.rateHz;
    std::mt19937_64 random(r.seed);
    std::normal_distribution<double> gauss(0.0, r.sigmaV);
    for (int64_t i = 0; i < r.count; ++i) {
        const double t = static_cast<double>(i) / r.rateHz;
        AddSample(s, r.dcV + r.rampVPerHour * t / 3600.0 +
                         r.sineVPeak * std::sin(2 * kPi * r.sineHz * t) + gauss(random));
    }
    return s;
}

void Deliver(const TestStream& stream, SampleConsumer& consumer, int32_t blockSize,
             const std::vector<int64_t>& restartsAt)
{
    SampleStreamFormat format;
    format.sampleRateHz = stream.rateHz;
    format.voltsPerCode = kTestVoltsPerCode;
    consumer.begin(format);
    const auto total = static_cast<int64_t>(stream.codes.size());
    int64_t at = 0;
    while (at < total) {
        // A block is cut short at any restart index strictly inside it, so that index starts the
        // next block. That block is then marked non-contiguous because the restart equals its
        // first index. For example, with blocks of 1000 and a restart at 6250, the block from 6000
        // ends at 6250.
        int64_t end = std::min(total, at + blockSize);
        bool contiguous = true;
        for (int64_t r : restartsAt) {
            if (r == at)
                contiguous = false;
            if (r > at && r < end)
                end = r;
        }
        SampleBlock block;
        block.firstIndex = at;
        block.codes = stream.codes.data() + at;
        block.volts = stream.volts.data() + at;
        block.count = static_cast<int32_t>(end - at);
        block.contiguousWithPrevious = contiguous;
        consumer.consume(block);
        at = end;
    }
    consumer.end();
}

} // namespace korvex::test
