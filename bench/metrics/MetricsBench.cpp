// SPDX-License-Identifier: GPL-3.0-or-later
// Times the metrics of a data set, and their double-precision transform (FFTW behind the
// metrics' own plan keeping) against a bare FFTW real transform, and prints the medians side
// by side.
#include "metrics/DoubleRealFft.h"
#include "metrics/SignalMetrics.h"
#include "support/InterleavedRun.h"
#include "support/MedianReporter.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

namespace korvex::bench {
namespace {

constexpr int kRepetitions = 9;
constexpr double kRate = 31250.0;

// A data set of the bench tone: 1 V at 1 kHz, two harmonics and 20 uV of noise.
struct Record
{
    explicit Record(int32_t n) : codes(static_cast<size_t>(n)), volts(static_cast<size_t>(n))
    {
        uint32_t noise = 12345u;
        for (int32_t i = 0; i < n; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const double t = i / kRate;
            const double v = std::sin(2.0 * M_PI * 1000.0 * t) +
                             1e-3 * std::sin(2.0 * M_PI * 2000.0 * t) +
                             3.16e-4 * std::sin(2.0 * M_PI * 3000.0 * t) +
                             6.9e-5 * (static_cast<double>(noise >> 8) / 16777216.0 - 0.5);
            codes[static_cast<size_t>(i)] =
                kMidScaleCode + static_cast<int32_t>(std::lround(v / 2.5 * 8388608.0));
            volts[static_cast<size_t>(i)] = static_cast<float>(v);
        }
        data.ad_dnum = n;
        data.codes = codes.data();
        data.volts = volts.data();
        data.deltaF = static_cast<float>(kRate / n);
    }

    std::vector<int32_t> codes;
    std::vector<float> volts;
    TMeasureData data;
};

// After the first data set of a length: the tables and buffers are kept.
void BM_Metrics(benchmark::State& st)
{
    Record record(static_cast<int32_t>(st.range(0)));
    SignalMetricsAnalyser analyser;
    analyser.analyse(record.data);
    for (auto _ : st)
        benchmark::DoNotOptimize(analyser.analyse(record.data));
}

// A fresh analyser: window, FFT tables and buffers are made first.
void BM_MetricsFirst(benchmark::State& st)
{
    Record record(static_cast<int32_t>(st.range(0)));
    for (auto _ : st) {
        SignalMetricsAnalyser analyser;
        benchmark::DoNotOptimize(analyser.analyse(record.data));
    }
}

// The metrics' own transform object: FFTW's plan made once per length and kept, executed on
// its own aligned buffers.
void BM_Transform(benchmark::State& st)
{
    const int32_t n = static_cast<int32_t>(st.range(0));
    DoubleRealFft fft;
    fft.prepare(n);
    std::fill(fft.samples(), fft.samples() + n, 0.25);
    for (auto _ : st) {
        benchmark::DoNotOptimize(fft.transform());
        benchmark::ClobberMemory();
    }
}

void BM_FftwTransform(benchmark::State& st)
{
    const int32_t n = static_cast<int32_t>(st.range(0));
    std::vector<double> x(static_cast<size_t>(n), 0.25);
    fftw_complex* lines = fftw_alloc_complex(static_cast<size_t>(n / 2 + 1));
    const fftw_plan plan = fftw_plan_dft_r2c_1d(n, x.data(), lines, FFTW_MEASURE);
    for (auto _ : st) {
        fftw_execute(plan);
        benchmark::DoNotOptimize(lines);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(lines);
}

void Counts(benchmark::internal::Benchmark* b)
{
    for (int64_t n : {4096, 65536, 262144})
        b->Arg(n);
    b->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Metrics)->Apply(Counts);
BENCHMARK(BM_MetricsFirst)->Apply(Counts);
BENCHMARK(BM_Transform)->Apply(Counts);
BENCHMARK(BM_FftwTransform)->Apply(Counts);

// The medians side by side, with the transform's ratio to FFTW's.
void PrintSummary(const MedianReporter& reporter)
{
    std::printf("\nMedian real time in microseconds; ratio = Korvex / FFTW (double-precision "
                "real transform, FFTW_MEASURE)\n");
    std::printf("%8s %12s %14s %12s %12s %7s\n", "N", "metrics", "first metrics", "transform",
                "FFTW xform", "ratio");
    const auto fftwTransforms = reporter.medians().find("BM_FftwTransform");
    if (fftwTransforms == reporter.medians().end())
        return;
    for (const auto& [args, fftw] : fftwTransforms->second) {
        const double transform = reporter.median("BM_Transform", args);
        std::printf("%8s %12.1f %14.1f %12.1f %12.1f %7.2f\n", args.c_str(),
                    reporter.median("BM_Metrics", args), reporter.median("BM_MetricsFirst", args),
                    transform, fftw, transform / fftw);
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
