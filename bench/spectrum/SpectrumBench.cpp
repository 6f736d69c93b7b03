// SPDX-License-Identifier: GPL-3.0-or-later
// Welch's method over 262144 samples with 16384-sample segments at 75 % overlap, against the
// same segments windowed and transformed by FFTW directly; the load of averaging a 31250 sps
// recording live; and the spectrum window's redraw of 131072 lines while zoomed.
#include "support/InterleavedRun.h"
#include "support/MedianReporter.h"

#include "recording/CodeArraySource.h"
#include "spectrum/SpectrumUnits.h"
#include "spectrum/TFormSpectrum.h"
#include "spectrum/WelchAverager.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <qcustomplot.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace korvex::bench {
namespace {

constexpr int kRepetitions = 9;
constexpr int32_t kSamples = 262144;
constexpr int32_t kSegment = 16384;
constexpr int32_t kStep = kSegment / 4; // 75 % overlap
constexpr int32_t kBlock = 4096;        // samples per block a source hands out
constexpr double kRate = 31250.0;

const std::vector<double>& Noise()
{
    static const std::vector<double> volts = [] {
        std::mt19937_64 generator(1);
        std::normal_distribution<double> normal(0.0, 1e-3);
        std::vector<double> values(kSamples);
        for (double& value : values)
            value = normal(generator);
        return values;
    }();
    return volts;
}

SampleStreamFormat Format()
{
    SampleStreamFormat format;
    format.sampleRateHz = kRate;
    format.voltsPerCode = 2.5 / 8388608.0;
    return format;
}

WelchSettings Settings(int32_t segment)
{
    WelchSettings settings;
    settings.segmentLength = segment;
    settings.overlapPercent = 75;
    settings.window = SpectralWindow::Hann;
    return settings;
}

void Deliver(SampleConsumer& consumer, const std::vector<double>& volts, int32_t first,
             int32_t count)
{
    for (int32_t start = first; start < first + count; start += kBlock) {
        SampleBlock block;
        block.firstIndex = start;
        block.volts = volts.data() + start;
        block.count = std::min(kBlock, first + count - start);
        consumer.consume(block);
    }
}

// The whole pass as korvex-cli runs it: blocks in, averaged power out, in V/√Hz.
void BM_WelchPass(benchmark::State& state)
{
    WelchAverager averager;
    std::string error;
    averager.setSettings(Settings(kSegment), error);
    AveragedSpectrum spectrum;
    std::vector<double> density;
    for (auto _ : state) {
        averager.begin(Format());
        Deliver(averager, Noise(), 0, kSamples);
        averager.result(spectrum);
        SpectrumValues(spectrum, SpectrumUnit::VoltsPerRootHz, density);
        benchmark::DoNotOptimize(density.data());
    }
}

// The same 61 segments through FFTW with a measured plan: each segment windowed into the
// plan's input, transformed, and its power added up. No mean removal, no blocks, no units.
void BM_FftwSegments(benchmark::State& state)
{
    std::vector<double> window(kSegment);
    for (int32_t i = 0; i < kSegment; ++i)
        window[static_cast<size_t>(i)] = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / kSegment);
    double* input = fftw_alloc_real(kSegment);
    fftw_complex* output = fftw_alloc_complex(kSegment / 2 + 1);
    const fftw_plan plan = fftw_plan_dft_r2c_1d(kSegment, input, output, FFTW_MEASURE);
    std::vector<double> power(kSegment / 2 + 1);
    const std::vector<double>& volts = Noise();
    for (auto _ : state) {
        std::fill(power.begin(), power.end(), 0.0);
        for (int32_t start = 0; start + kSegment <= kSamples; start += kStep) {
            for (int32_t i = 0; i < kSegment; ++i)
                input[i] = volts[static_cast<size_t>(start + i)] * window[static_cast<size_t>(i)];
            fftw_execute(plan);
            for (int32_t k = 0; k <= kSegment / 2; ++k)
                power[static_cast<size_t>(k)] +=
                    output[k][0] * output[k][0] + output[k][1] * output[k][1];
        }
        benchmark::DoNotOptimize(power.data());
    }
    fftw_destroy_plan(plan);
    fftw_free(input);
    fftw_free(output);
}

// One second of a 31250 sps recording arriving live in blocks, with the spectrum taken for
// display four times: the time per iteration is the share of one core.
void BM_LiveSecond(benchmark::State& state)
{
    WelchAverager averager;
    std::string error;
    averager.setSettings(Settings(kSegment), error);
    averager.begin(Format());
    constexpr int32_t kSecond = 31250;
    constexpr int32_t kQuarter = kSecond / 4;
    AveragedSpectrum spectrum;
    std::vector<double> values;
    int32_t position = 0;
    for (auto _ : state) {
        for (int32_t quarter = 0; quarter < 4; ++quarter) {
            if (position + kQuarter > kSamples)
                position = 0;
            Deliver(averager, Noise(), position, kQuarter);
            position += kQuarter;
            averager.result(spectrum);
            SpectrumValues(spectrum, SpectrumUnit::DbvPerRootHz, values);
            benchmark::DoNotOptimize(values.data());
        }
    }
}

// The window with a 131072-line spectrum (262144-sample segments) zoomed to a tenth of the
// band: one replot, as each wheel step or drag asks for.
void BM_ZoomRedraw(benchmark::State& state)
{
    static std::vector<int32_t> codes = [] {
        std::vector<int32_t> values(kSamples);
        for (int32_t i = 0; i < kSamples; ++i)
            values[static_cast<size_t>(i)] =
                0x800000 + static_cast<int32_t>(
                               std::lround(Noise()[static_cast<size_t>(i)] * 8388608.0 / 2.5));
        return values;
    }();
    TFormSpectrum window;
    window.resize(1280, 800);
    window.SegmentBox->setCurrentIndex(window.SegmentBox->findData(kSamples));
    window.show();
    window.ShowSource(std::make_unique<CodeArraySource>(Format(), codes.data(), kSamples),
                      QStringLiteral("noise"));
    double low = 1000.0;
    for (auto _ : state) {
        // Each step moves the range, as dragging does, so nothing is cached.
        low = low > 5000.0 ? 1000.0 : low + 37.0;
        window.Plot->xAxis->setRange(low, low + kRate / 20.0);
        window.Plot->replot(QCustomPlot::rpImmediateRefresh);
    }
    state.counters["lines"] = window.Plot->graph(0)->dataCount();
}

BENCHMARK(BM_WelchPass)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FftwSegments)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LiveSecond)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ZoomRedraw)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void PrintSummary(const MedianReporter& reporter)
{
    const double welch = reporter.median("BM_WelchPass");
    const double fftw = reporter.median("BM_FftwSegments");
    std::printf("\nMedian real time, 262144 samples, 16384-sample segments, 75 %% overlap (61 "
                "segments):\n");
    std::printf("  Welch pass (blocks, mean removal, units) %8.2f ms\n", welch);
    std::printf("  same segments through FFTW (MEASURE)     %8.2f ms\n", fftw);
    std::printf("  ratio Welch / FFTW                       %8.2f\n", welch / fftw);
    const double live = reporter.median("BM_LiveSecond");
    std::printf("Live averaging of 1 s at 31250 sps, 4 displays: %.2f ms = %.2f %% of one core\n",
                live, live / 10.0);
    std::printf("Redraw of a 131072-line spectrum while zoomed: %.2f ms\n",
                reporter.median("BM_ZoomRedraw"));
}

} // namespace
} // namespace korvex::bench

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    korvex::bench::MedianReporter reporter;
    korvex::bench::RunInterleaved(argc, argv, reporter);
    korvex::bench::PrintSummary(reporter);
    return 0;
}
