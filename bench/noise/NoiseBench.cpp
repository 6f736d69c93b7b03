// SPDX-License-Identifier: GPL-3.0-or-later
// Times the noise analyses over a stream of 10^8 samples (an hour at 31250 sps) handed over
// in blocks of 4096, part by part and all together, against a pass that only reads the
// samples, and prints the medians with the resident memory each analysis added.
#include "core/MeasureData.h"
#include "noise/NoiseAnalysis.h"
#include "support/InterleavedRun.h"
#include "support/MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace korvex::bench {
namespace {

constexpr int kRepetitions = 3;
// A hundred million samples make 24415 blocks of kBlock, the last one starting at 99999744.
constexpr int64_t kSamples = 100'000'000;
constexpr int32_t kBlock = 4096;
// 2^20 samples hold exactly 256 blocks of 4096, so a block taken at any multiple of kBlock never
// runs past the pool's end.
constexpr int32_t kPool = 1 << 20;
constexpr double kRate = 31250.0;
// One code step is 5 / 16777216 V, about 0.298 µV.
constexpr double kVoltsPerCode = 5.0 / 16777216.0;
// A recording's runs: the unit restarts every 262144 samples.
constexpr int64_t kRunSamples = 262144;

// 0.1 V and 20 µV of Gaussian noise, cycled through a pool so that making the samples costs
// nothing in the timings.
struct SamplePool
{
    SamplePool() : codes(kPool), volts(kPool)
    {
        // The fixed seed gives the same pool on every run, so timings compare across runs.
        std::mt19937_64 random(5);
        std::normal_distribution<double> gauss(0.0, 20e-6);
        for (int32_t i = 0; i < kPool; ++i) {
            // The 0.1 V level alone is 0.1 / kVoltsPerCode = 335544.32, rounded to 335544 codes
            // above mid-scale, with the noise adding about ±67 codes per 20 µV.
            const int32_t offset =
                static_cast<int32_t>(std::lround((0.1 + gauss(random)) / kVoltsPerCode));
            codes[static_cast<size_t>(i)] = kMidScaleCode + offset;
            // Volts are taken from the rounded offset, so each volt value matches its code
            // exactly.
            volts[static_cast<size_t>(i)] = offset * kVoltsPerCode;
        }
    }
    std::vector<int32_t> codes;
    std::vector<double> volts;
};

// Built on the first call and shared by every benchmark after it, so all parts read the same
// samples.
const SamplePool& Pool()
{
    static const SamplePool pool;
    return pool;
}

void Stream(SampleConsumer& consumer, bool runs)
{
    const SamplePool& pool = Pool();
    SampleStreamFormat format;
    format.sampleRateHz = kRate;
    format.voltsPerCode = kVoltsPerCode;
    consumer.begin(format);
    for (int64_t at = 0; at < kSamples; at += kBlock) {
        SampleBlock block;
        block.firstIndex = at;
        // The offset wraps every kPool samples, for example at 1048576 back to 0, so the stream
        // cycles through the pool about 95 times.
        const auto offset = static_cast<size_t>(at % kPool);
        block.codes = pool.codes.data() + offset;
        block.volts = pool.volts.data() + offset;
        block.count = kBlock;
        // Without runs every block is marked contiguous, the first one too. With runs, every 64th
        // block (262144 / 4096) starts a new run, the block at 0 included.
        block.contiguousWithPrevious = !runs || at % kRunSamples != 0;
        consumer.consume(block);
    }
    consumer.end();
}

// Resident memory of the process in KiB.
double ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    // The second field of statm is resident pages. If the file cannot be read, both stay 0 and the
    // result is 0.
    statm >> pages >> resident;
    // Pages are counted as 4 KiB each.
    return static_cast<double>(resident) * 4.0;
}

// Only reads every sample: the floor any analysis of the stream stands on.
class ReadingConsumer : public SampleConsumer
{
public:
    void begin(const SampleStreamFormat&) override { m_sum = 0.0; }
    void consume(const SampleBlock& block) override
    {
        // Codes and volts are both added in, so every element of both arrays must be read and the
        // loop cannot be dropped.
        for (int32_t i = 0; i < block.count; ++i)
            m_sum += block.codes[i] + block.volts[i];
    }
    double sum() const { return m_sum; }

private:
    // Reset in begin, so each stream starts its sum from zero.
    double m_sum = 0.0;
};

// One part of the analysis as a consumer of its own.
class PartConsumer : public SampleConsumer
{
public:
    using Part = std::function<void(const SampleBlock&)>;
    explicit PartConsumer(Part part) : m_part(std::move(part)) {}
    // Does nothing, so any setup a part needs, such as LowFrequencyPeakToPeak::begin, is done by
    // the benchmark before streaming.
    void begin(const SampleStreamFormat&) override {}
    void consume(const SampleBlock& block) override { m_part(block); }

private:
    Part m_part;
};

void BM_ReadOnly(benchmark::State& st)
{
    for (auto _ : st) {
        ReadingConsumer reading;
        Stream(reading, false);
        benchmark::DoNotOptimize(reading.sum());
    }
}

void BM_Histogram(benchmark::State& st)
{
    for (auto _ : st) {
        // A fresh part each iteration, so its construction is inside the timing as well.
        CodeHistogram histogram;
        PartConsumer part([&](const SampleBlock& b) { histogram.add(b.codes, b.count); });
        Stream(part, false);
        benchmark::DoNotOptimize(histogram.spread());
    }
}

void BM_Allan(benchmark::State& st)
{
    for (auto _ : st) {
        OverlappingAllanDeviation allan;
        PartConsumer part([&](const SampleBlock& b) { allan.add(b.codes, b.count); });
        Stream(part, false);
        benchmark::DoNotOptimize(allan.points(kRate, kVoltsPerCode));
    }
}

void BM_LowFrequency(benchmark::State& st)
{
    for (auto _ : st) {
        LowFrequencyPeakToPeak lowFrequency;
        lowFrequency.begin(kRate);
        PartConsumer part([&](const SampleBlock& b) { lowFrequency.add(b.volts, b.count); });
        Stream(part, false);
        benchmark::DoNotOptimize(lowFrequency.peakToPeakV());
    }
}

// One-second blocks with the tone metrics of their first 16384 samples.
void BM_Trend(benchmark::State& st)
{
    for (auto _ : st) {
        TrendBlocks trend;
        trend.begin(kRate, 1.0, kConverterVoltsPerCode);
        PartConsumer part(
            [&](const SampleBlock& b) { trend.add(b.firstIndex, b.codes, b.volts, b.count); });
        Stream(part, false);
        trend.finish();
        benchmark::DoNotOptimize(trend.points().size());
    }
}

void BM_Density(benchmark::State& st)
{
    for (auto _ : st) {
        WelchAverager density;
        WelchSettings settings;
        settings.segmentLength = 131072;
        std::string error;
        density.setSettings(settings, error);
        // WelchAverager is itself a consumer and receives the stream without a PartConsumer.
        Stream(density, false);
        benchmark::DoNotOptimize(density.averageCount());
    }
}

// Everything the window and korvex-cli compute; arg 1: a recording's runs of 262144.
void BM_Everything(benchmark::State& st)
{
    // Arg 0 streams one unbroken run; arg 1 breaks the stream every kRunSamples.
    const bool runs = st.range(0) != 0;
    double added = 0.0;
    for (auto _ : st) {
        // Resident memory is read on both sides of the analysis, so added_KiB is what the analysis
        // kept resident while the stream ran.
        const double before = ResidentKiB();
        NoiseAnalysis analysis;
        Stream(analysis, runs);
        added = ResidentKiB() - before;
        benchmark::DoNotOptimize(analysis.figures());
    }
    // With Iterations(1), added holds the one iteration's growth in each repetition.
    st.counters["added_KiB"] = added;
}

void Once(benchmark::internal::Benchmark* b)
{
    // Each repetition is one whole stream of 10^8 samples, timed by the wall clock.
    b->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true)
        ->UseRealTime();
}

BENCHMARK(BM_ReadOnly)->Apply(Once);
BENCHMARK(BM_Histogram)->Apply(Once);
BENCHMARK(BM_Allan)->Apply(Once);
BENCHMARK(BM_LowFrequency)->Apply(Once);
BENCHMARK(BM_Trend)->Apply(Once);
BENCHMARK(BM_Density)->Apply(Once);
BENCHMARK(BM_Everything)->Arg(0)->Arg(1)->Apply(Once);

void PrintSummary(const MedianReporter& reporter)
{
    // The read-only median is the divisor of the ratio column.
    const double floor = reporter.median("BM_ReadOnly");
    std::printf("\nMedian real time over %lld samples in blocks of %d, seconds; ratio = part / "
                "reading the samples only\n",
                static_cast<long long>(kSamples), kBlock);
    // Each row pairs a label with a benchmark name and its argument string, empty where the
    // benchmark takes none.
    const std::pair<const char*, std::pair<const char*, const char*>> rows[] = {
        {"read only", {"BM_ReadOnly", ""}},      {"code histogram", {"BM_Histogram", ""}},
        {"Allan deviation", {"BM_Allan", ""}},   {"0.1-10 Hz filters", {"BM_LowFrequency", ""}},
        {"trend (1 s, tone)", {"BM_Trend", ""}}, {"density (131072)", {"BM_Density", ""}},
        {"everything", {"BM_Everything", "0"}},  {"everything, runs", {"BM_Everything", "1"}},
    };
    for (const auto& [name, key] : rows) {
        // Medians are in milliseconds, set by kMillisecond in Once, and printed in seconds.
        const double ms = reporter.median(key.first, key.second);
        std::printf("%-20s %8.2f s %8.1f x\n", name, ms / 1000.0, ms / floor);
    }
}

} // namespace
} // namespace korvex::bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    korvex::bench::MedianReporter reporter;
    korvex::bench::RunInterleaved(argc, argv, reporter);
    korvex::bench::PrintSummary(reporter);
    return 0;
}
