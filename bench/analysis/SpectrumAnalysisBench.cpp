// SPDX-License-Identifier: GPL-3.0-or-later
// Times the analysis pass against the same pass on FFTW and prints the ratios of the medians.
#include "FftwReferencePass.h"

#include "analysis/AnalysisTables.h"
#include "analysis/SpectrumAnalysis.h"
#include "analysis/TmyFFT.h"
#include "core/MeasureState.h"
#include "support/InterleavedRun.h"
#include "support/MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace korvex::bench {
namespace {

constexpr int kRepetitions = 9;

// A few tones on a DC level with a little noise, the kind of record the unit delivers.
void FillRecord(TMeasureData& record, int32_t n)
{
    record.ad_dnum = n;
    uint32_t noise = 12345u;
    for (int32_t i = 0; i < n; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const double t = static_cast<double>(i) / n;
        const double v = 0.3 + 0.8 * std::sin(2.0 * M_PI * 100.25 * t) +
                         0.01 * std::sin(2.0 * M_PI * 1234.0 * t) +
                         1e-4 * (static_cast<double>(noise >> 8) / 16777216.0 - 0.5);
        record.volts[i] = static_cast<float>(v);
    }
}

struct KorvexSetup
{
    explicit KorvexSetup(int32_t n) : fft(state.settings) { FillRecord(state.data, n); }
    TMeasureState state; // default settings: DC removal, Hanning, no correction
    TmyFFT fft;
};

void BM_KorvexPass(benchmark::State& st)
{
    KorvexSetup setup(static_cast<int32_t>(st.range(0)));
    const AnalysisScratch scratch = setup.state.scratch();
    for (auto _ : st) {
        RunSpectrumAnalysis(setup.fft, setup.state.settings, scratch, setup.state.data);
        benchmark::DoNotOptimize(setup.state.data.spectrum);
        benchmark::ClobberMemory();
    }
}

// The first pass after the count changed, or in a new window: both FFT tables are copied
// into the scratch areas from the program's table store, which built them (and the window
// weights) once, ahead of time.
void BM_KorvexFirstPass(benchmark::State& st)
{
    KorvexSetup setup(static_cast<int32_t>(st.range(0)));
    const AnalysisScratch scratch = setup.state.scratch();
    for (auto _ : st) {
        st.PauseTiming();
        auto fresh = std::make_unique<TmyFFT>(setup.state.settings);
        scratch.indexWork[0] = 0;
        st.ResumeTiming();
        RunSpectrumAnalysis(*fresh, setup.state.settings, scratch, setup.state.data);
        benchmark::DoNotOptimize(setup.state.data.spectrum);
        benchmark::ClobberMemory();
    }
}

// What the store's building of one count costs: both FFT tables and the Hanning weights, in a
// store of their own. Korvex does it once per count for the whole program, on a thread of
// its own after the start.
void BM_TablesBuilt(benchmark::State& st)
{
    const int32_t n = static_cast<int32_t>(st.range(0));
    for (auto _ : st) {
        st.PauseTiming();
        auto store = std::make_unique<AnalysisTables>();
        st.ResumeTiming();
        benchmark::DoNotOptimize(store->transform(n).tableArea.data());
        benchmark::DoNotOptimize(store->window(WindowShape::Hanning, n).weights.data());
        st.PauseTiming();
        store.reset();
        st.ResumeTiming();
    }
}

void BM_FftwReferencePass(benchmark::State& st)
{
    const int32_t n = static_cast<int32_t>(st.range(0));
    KorvexSetup setup(n); // only for the same record and spectrum buffer
    FftwReferencePass reference(n);
    for (auto _ : st) {
        reference.run(setup.state.data.volts, setup.state.data.spectrum);
        benchmark::DoNotOptimize(setup.state.data.spectrum);
        benchmark::ClobberMemory();
    }
}

// Transform alone. The in-place transform needs fresh input every time, so both sides copy
// the record first.
void BM_KorvexTransform(benchmark::State& st)
{
    const int32_t n = static_cast<int32_t>(st.range(0));
    KorvexSetup setup(n);
    const AnalysisScratch scratch = setup.state.scratch();
    for (auto _ : st) {
        std::memcpy(scratch.transform, setup.state.data.volts, sizeof(float) * n);
        setup.fft.RealFFT(n, kForward, scratch.transform, scratch.indexWork, scratch.tableArea);
        benchmark::DoNotOptimize(scratch.transform);
        benchmark::ClobberMemory();
    }
}

void BM_FftwTransform(benchmark::State& st)
{
    const int32_t n = static_cast<int32_t>(st.range(0));
    KorvexSetup setup(n);
    FftwReferencePass reference(n);
    for (auto _ : st) {
        std::memcpy(setup.state.scratch().transform, setup.state.data.volts, sizeof(float) * n);
        reference.transformOnly();
        benchmark::ClobberMemory();
    }
}

void Counts(benchmark::internal::Benchmark* b)
{
    for (int64_t n : {1024, 16384, 262144})
        b->Arg(n);
    b->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_KorvexPass)->Apply(Counts);
BENCHMARK(BM_FftwReferencePass)->Apply(Counts);
BENCHMARK(BM_KorvexFirstPass)->Apply(Counts);
BENCHMARK(BM_TablesBuilt)->Apply(Counts);
BENCHMARK(BM_KorvexTransform)->Apply(Counts);
BENCHMARK(BM_FftwTransform)->Apply(Counts);

// The goals: the pass at FFTW's pace (ratio 1.0 at the largest count, 1.1 below it) and the
// first pass at a new count no more than twice a warm one.
double PassGoal(const std::string& args)
{
    return args == "262144" ? 1.0 : 1.1;
}

constexpr double kFirstPassGoal = 2.0;

// The medians side by side with their ratios and goals, in real and in CPU time.
void PrintSummary(const MedianReporter& reporter, bool cpu)
{
    const auto median = [&](const char* name, const std::string& args) {
        return cpu ? reporter.cpuMedian(name, args) : reporter.median(name, args);
    };
    std::printf("\nMedian %s time in microseconds; ratio = Korvex / FFTW reference, first = first "
                "pass / warm pass, tables = building one count's tables once\n",
                cpu ? "CPU" : "real");
    std::printf("%8s %10s %10s %6s %5s %10s %6s %5s %10s %10s %10s %6s\n", "N", "pass",
                "FFTW pass", "ratio", "goal", "first pass", "first", "goal", "tables", "transform",
                "FFTW xform", "ratio");
    const auto fftwPasses = reporter.medians().find("BM_FftwReferencePass");
    if (fftwPasses == reporter.medians().end())
        return;
    for (const auto& entry : fftwPasses->second) {
        const std::string& args = entry.first;
        const double pass = median("BM_KorvexPass", args);
        const double fftwPass = median("BM_FftwReferencePass", args);
        const double first = median("BM_KorvexFirstPass", args);
        const double transform = median("BM_KorvexTransform", args);
        const double fftwTransform = median("BM_FftwTransform", args);
        const double tables = median("BM_TablesBuilt", args);
        std::printf("%8s %10.1f %10.1f %6.2f %5.2f %10.1f %6.2f %5.2f %10.1f %10.1f %10.1f %6.2f\n",
                    args.c_str(), pass, fftwPass, pass / fftwPass, PassGoal(args), first,
                    first / pass, kFirstPassGoal, tables, transform, fftwTransform,
                    transform / fftwTransform);
    }
}

} // namespace
} // namespace korvex::bench

int main(int argc, char** argv)
{
    korvex::bench::MedianReporter reporter;
    korvex::bench::RunInterleaved(argc, argv, reporter);
    korvex::bench::PrintSummary(reporter, false);
    korvex::bench::PrintSummary(reporter, true);
    return 0;
}
