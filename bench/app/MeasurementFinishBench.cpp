// SPDX-License-Identifier: GPL-3.0-or-later
// Time from the last record of a 262144-sample measurement to the finished display: the
// poll that takes the last 128 records, stops the unit, converts, analyses, draws both
// graphs and fills every readout and status text (without the automatic save).
#include "app/TFormMain.h"
#include "graphs/DesignFont.h"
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
BENCHMARK(BM_LastRecordToFinishedDisplay)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallDesignFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
