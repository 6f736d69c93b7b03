// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the unit link takes samples: the CPU time of one 128-record poll (ReadSamples of
// 896 bytes) and the records per second it sustains from the emulated unit running free,
// against the reference of the unit's fastest rate, 31250 records per second (the goal is 50
// times that). Every global allocation is counted while the polls run.
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/TADC.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<long> g_allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace korvex {
namespace {

constexpr double kFastestRate = 31250.0;        // the reference: the unit's fastest stream
constexpr double kPollIntervalMs = 128 / 31.25; // 128 records at the fastest rate: 4.096 ms
constexpr int32_t kRecords = 128;
constexpr int32_t kLongestStream = TADC::kMaxEncodableCount;

// A driver that always has the same records queued: the link's own cost without the
// emulated unit's signal generation.
class RepeatingRecordsDriver : public FtDriver
{
public:
    RepeatingRecordsDriver()
    {
        for (int i = 0; i < kRecords; ++i)
            std::memcpy(m_records + 7 * i, "8A3F01\r", 7);
    }
    FtStatus open(int32_t) override { return kFtOk; }
    FtStatus setUsbParameters(uint32_t, uint32_t) override { return kFtOk; }
    FtStatus purge(uint32_t) override { return kFtOk; }
    FtStatus getQueueStatus(uint32_t& rxBytes) override
    {
        rxBytes = sizeof m_records;
        return kFtOk;
    }
    FtStatus read(uint8_t* destination, uint32_t count, uint32_t& bytesRead) override
    {
        bytesRead = std::min<uint32_t>(count, sizeof m_records);
        std::memcpy(destination, m_records, bytesRead);
        return kFtOk;
    }
    FtStatus write(const uint8_t*, uint32_t count, uint32_t& bytesWritten) override
    {
        bytesWritten = count;
        return kFtOk;
    }
    FtStatus close() override { return kFtOk; }

private:
    uint8_t m_records[7 * kRecords];
};

void reportRates(benchmark::State& state, int64_t records, long allocations, int64_t polls)
{
    state.SetItemsProcessed(records);
    state.counters["records_per_s"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["polls"] = static_cast<double>(polls);
    state.counters["allocs_per_poll"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(polls, 1));
}

// One poll of 128 records from the emulated unit on a free-running clock; a stream that has
// run out is started again (once in 8191 polls).
void BM_Poll128FromEmulatedUnit(benchmark::State& state)
{
    TestClock clock;
    EmulatedFtDriver driver(DefaultEmulatedSignal(), clock);
    TADC adc(driver);
    adc.OpenUnit();
    clock.runFree();
    int32_t codes[kRecords];
    int64_t records = 0;
    int64_t polls = 0;
    const long allocationsBefore = g_allocations;
    for (auto _ : state) {
        int32_t count = 0;
        if (!adc.ReadSamples(codes, count, kRecords) || count == 0) {
            if (!adc.StartSampling(0, kLongestStream)) {
                state.SkipWithError("the emulated unit does not start");
                break;
            }
            continue;
        }
        benchmark::DoNotOptimize(codes);
        records += count;
        ++polls;
    }
    reportRates(state, records, g_allocations - allocationsBefore, polls);
}
BENCHMARK(BM_Poll128FromEmulatedUnit);

// One poll of 128 records when they are always there: the link and the decoding alone.
void BM_Poll128LinkOnly(benchmark::State& state)
{
    RepeatingRecordsDriver driver;
    TADC adc(driver);
    adc.OpenUnit();
    int32_t codes[kRecords];
    int64_t polls = 0;
    const long allocationsBefore = g_allocations;
    for (auto _ : state) {
        int32_t count = 0;
        adc.ReadSamples(codes, count, kRecords);
        benchmark::DoNotOptimize(codes);
        ++polls;
    }
    reportRates(state, polls * kRecords, g_allocations - allocationsBefore, polls);
}
BENCHMARK(BM_Poll128LinkOnly);

// A whole 262144-sample measurement from the start command to the last record, the emulated
// unit running free.
void BM_WholeStreamFromEmulatedUnit(benchmark::State& state)
{
    constexpr int32_t kCount = 262144;
    TestClock clock;
    EmulatedFtDriver driver(DefaultEmulatedSignal(), clock);
    TADC adc(driver);
    adc.OpenUnit();
    clock.runFree();
    static int32_t codes[kCount];
    int64_t records = 0;
    int64_t polls = 0;
    long allocations = 0;
    for (auto _ : state) {
        if (!adc.StartSampling(0, kCount)) {
            state.SkipWithError("the emulated unit does not start");
            break;
        }
        const long before = g_allocations;
        int32_t received = 0;
        while (received < kCount) {
            int32_t count = 0;
            if (!adc.ReadSamples(codes + received, count, kRecords)) {
                state.SkipWithError("a read failed");
                break;
            }
            received += count;
            ++polls;
        }
        allocations += g_allocations - before;
        records += received;
    }
    reportRates(state, records, allocations, polls);
}
BENCHMARK(BM_WholeStreamFromEmulatedUnit)->Unit(benchmark::kMillisecond);

// After each result, its ratio to the reference: the unit's fastest rate, and for the polls
// the share of the 4.096 ms in which the unit sends 128 records at that rate.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("records_per_s");
            const auto polls = run.counters.find("polls");
            if (rate == run.counters.end() || polls == run.counters.end() || polls->second == 0.0)
                continue;
            const double cpuSeconds = run.GetAdjustedCPUTime() *
                                      static_cast<double>(run.iterations) /
                                      benchmark::GetTimeUnitMultiplier(run.time_unit);
            const double cpuPerPollUs = cpuSeconds / polls->second * 1e6;
            std::printf("  -> %s: %.2f M records/s = %.0f x the fastest rate (31250 records/s; "
                        "goal 50 x); CPU per 128-record poll %.2f us = %.3f %% of %.3f ms\n",
                        run.benchmark_name().c_str(), rate->second / 1e6,
                        rate->second / kFastestRate, cpuPerPollUs,
                        cpuPerPollUs / (kPollIntervalMs * 1000.0) * 100.0, kPollIntervalMs);
        }
    }
};

} // namespace
} // namespace korvex

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    korvex::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
