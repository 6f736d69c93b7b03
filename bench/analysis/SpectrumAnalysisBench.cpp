// SPDX-License-Identifier: GPL-3.0-or-later
// Times the analysis pass against the same pass on FFTW and prints the ratios of the medians.
#include "FftwReferencePass.h"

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

// The first pass after the count changed: both FFT tables and the window weights are built.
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
BENCHMARK(BM_KorvexTransform)->Apply(Counts);
BENCHMARK(BM_FftwTransform)->Apply(Counts);

// The medians side by side with their ratios.
void PrintSummary(const MedianReporter& reporter)
{
    std::printf("\nMedian real time in microseconds; ratio = Korvex / FFTW reference "
                "(goal: pass ratio <= 2.0 at N = 262144)\n");
    std::printf("%8s %12s %12s %7s %12s %7s %12s %12s %7s\n", "N", "pass", "FFTW pass", "ratio",
                "first pass", "ratio", "transform", "FFTW xform", "ratio");
    const auto fftwPasses = reporter.medians().find("BM_FftwReferencePass");
    if (fftwPasses == reporter.medians().end())
        return;
    for (const auto& [args, fftwPass] : fftwPasses->second) {
        const double pass = reporter.median("BM_KorvexPass", args);
        const double first = reporter.median("BM_KorvexFirstPass", args);
        const double transform = reporter.median("BM_KorvexTransform", args);
        const double fftwTransform = reporter.median("BM_FftwTransform", args);
        std::printf("%8s %12.1f %12.1f %7.2f %12.1f %7.2f %12.1f %12.1f %7.2f\n", args.c_str(),
                    pass, fftwPass, pass / fftwPass, first, first / fftwPass, transform,
                    fftwTransform, transform / fftwTransform);
    }
}

} // namespace
} // namespace korvex::bench

int main(int argc, char** argv)
{
    korvex::bench::MedianReporter reporter;
    korvex::bench::RunInterleaved(argc, argv, reporter);
    korvex::bench::PrintSummary(reporter);
    return 0;
}
