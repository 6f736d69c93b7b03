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

void BM_LastRecordToFinishedDisplay(benchmark::State& state)
{
    QTemporaryDir folder;
    for (auto _ : state) {
        state.PauseTiming();
        TestClock clock;
        EmulatedFtDriver driver(DefaultEmulatedSignal(), clock);
        MainWindowOptions options;
        options.settingsPath = folder.filePath(QStringLiteral("Korvexini.prf"));
        TFormMain window(driver, options);
        runEventsUntil([&] { return !window.state().firstIdle; });
        window.state().settings.DataCountMax = kCount;
        window.MeasureStartBtn->click();
        // Everything but the last poll's records arrives and is taken.
        clock.advance(nanosecondsFor(kCount - kLastPoll));
        runEventsUntil([&] { return window.state().receivedCount == kCount - kLastPoll; });
        clock.advance(nanosecondsFor(kLastPoll));
        state.ResumeTiming();

        window.IdleHandler();

        state.PauseTiming();
        if (window.state().measuring || !window.state().dataPresent)
            state.SkipWithError("the last poll did not finish the measurement");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LastRecordToFinishedDisplay)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3);

// The goal: the finished display in less than 5 ms after the last record.
constexpr double kGoalMilliseconds = 5.0;

void PrintSummary(const bench::MedianReporter& reporter)
{
    const char* name = "BM_LastRecordToFinishedDisplay";
    std::printf("\nLast record to finished display, median of the repetitions in ms\n");
    std::printf("%10s %10s %8s\n", "real", "CPU", "goal");
    std::printf("%10.2f %10.2f %6s%.0f\n", reporter.median(name), reporter.cpuMedian(name), "< ",
                kGoalMilliseconds);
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
