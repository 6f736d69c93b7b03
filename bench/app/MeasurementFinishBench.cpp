// SPDX-License-Identifier: GPL-3.0-or-later
// Time from the last record of a 262144-sample measurement to the finished display: the
// poll that takes the last 128 records, stops the unit, converts, analyses, draws both
// graphs and fills every readout and status text (without the automatic save).
#include "app/TFormMain.h"
#include "graphs/DesignFont.h"
#include "support/MedianReporter.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/EmulatorClock.h"
#include "unit_link/RateTables.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>

namespace {

using namespace korvex;

constexpr int32_t kCount = 262144;
constexpr int32_t kLastPoll = 128;

// The unit's time for a number of records, half a record more so that rounding never leaves
// the last one not yet due.
uint64_t nanosecondsFor(int32_t records)
{
    return static_cast<uint64_t>((static_cast<double>(records) + 0.5) *
                                 static_cast<double>(RatePeriod(16, false)) * 1e6);
}

template <typename Condition> void runEventsUntil(Condition condition)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    check.start(0);
    loop.exec();
}

// A window on the emulated unit with its settings in `folder`.
struct MeasuringWindow
{
    explicit MeasuringWindow(const QTemporaryDir& folder)
        : driver(DefaultEmulatedSignal(), clock), window(driver, optionsIn(folder))
    {
        runEventsUntil([&] { return !window.state().firstIdle; });
        window.state().settings.DataCountMax = kCount;
    }

    static MainWindowOptions optionsIn(const QTemporaryDir& folder)
    {
        MainWindowOptions options;
        options.settingsPath = folder.filePath(QStringLiteral("Korvexini.prf"));
        return options;
    }

    // Starts a measurement and lets everything but the last poll's records arrive and be
    // taken; the last poll's records are due.
    void measureAllButTheLastPoll()
    {
        window.MeasureStartBtn->click();
        clock.advance(nanosecondsFor(kCount - kLastPoll));
        runEventsUntil([&] { return window.state().receivedCount == kCount - kLastPoll; });
        clock.advance(nanosecondsFor(kLastPoll));
    }

    TestClock clock;
    EmulatedFtDriver driver;
    TFormMain window;
};

void TimeTheLastPoll(benchmark::State& state, MeasuringWindow& measuring)
{
    state.ResumeTiming();
    measuring.window.IdleHandler();
    state.PauseTiming();
    if (measuring.window.state().measuring || !measuring.window.state().dataPresent)
        state.SkipWithError("the last poll did not finish the measurement");
}

// Measurement after measurement in one window, as a user works.
void BM_LastRecordToFinishedDisplay(benchmark::State& state)
{
    QTemporaryDir folder;
    MeasuringWindow measuring(folder);
    for (auto _ : state) {
        state.PauseTiming();
        measuring.measureAllButTheLastPoll();
        TimeTheLastPoll(state, measuring);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LastRecordToFinishedDisplay)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(7);

// The first measurement of a new window: its sample buffers are touched for the first time
// (the system hands their pages over then) and nothing of it is in the caches.
void BM_FirstMeasurementOfAWindow(benchmark::State& state)
{
    QTemporaryDir folder;
    for (auto _ : state) {
        state.PauseTiming();
        MeasuringWindow measuring(folder);
        measuring.measureAllButTheLastPoll();
        TimeTheLastPoll(state, measuring);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstMeasurementOfAWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(7);

// The goal: the finished display in less than 5 ms after the last record.
constexpr double kGoalMilliseconds = 5.0;

void PrintSummary(const bench::MedianReporter& reporter)
{
    std::printf("\nLast record to finished display, median of the repetitions in ms\n");
    std::printf("%-34s %10s %10s %8s\n", "", "real", "CPU", "goal");
    const std::pair<const char*, const char*> rows[] = {
        {"BM_LastRecordToFinishedDisplay", "a measurement after the first"},
        {"BM_FirstMeasurementOfAWindow", "the first measurement of a window"}};
    for (const auto& [name, label] : rows) {
        std::printf("%-34s %10.2f %10.2f %6s%.0f\n", label, reporter.median(name),
                    reporter.cpuMedian(name), "< ", kGoalMilliseconds);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallDesignFont();
    benchmark::Initialize(&argc, argv);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintSummary(reporter);
    return 0;
}
