// SPDX-License-Identifier: GPL-3.0-or-later
// Full redraws of the spectrum and waveform graphs with a reference overlay, 262144 samples,
// at the default window size, drawn with the column-run rasteriser and, as the reference,
// segment by segment with QPainter. Prints the median of each beside the goal, and the ratios.
#include "graphs/CurveRenderer.h"
#include "graphs/SpectrumPlot.h"
#include "graphs/WavePlot.h"
#include "support/InterleavedRun.h"
#include "support/MedianReporter.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace korvex {
namespace {

constexpr int32_t kSamples = 262144;
constexpr int kBitmapWidth = 622; // the 624 x 187 boxes of the smallest window, less the frame
constexpr int kBitmapHeight = 185;
constexpr float kSampleRate = 31250.0f;

struct Record
{
    std::vector<int32_t> codes = std::vector<int32_t>(kSamples);
    std::vector<float> volts = std::vector<float>(kSamples);
    std::vector<float> spectrum = std::vector<float>(kSamples / 2);
    TMeasureData data;

    Record()
    {
        data.ad_dnum = kSamples;
        data.codes = codes.data();
        data.volts = volts.data();
        data.spectrum = spectrum.data();
        data.deltaF = kSampleRate / static_cast<float>(kSamples);
    }

    // A tone over noise, the spectrum a noise floor around `floorVolts` with the tone's line.
    void fill(unsigned seed, double toneHz, double toneCodes, double noiseCodes, float floorVolts)
    {
        std::mt19937 random(seed);
        std::normal_distribution<double> noise(0.0, noiseCodes);
        std::uniform_real_distribution<float> spread(0.1f, 3.0f);
        float max = -10.0f;
        float min = 10.0f;
        float sum = 0.0f;
        for (int32_t i = 0; i < kSamples; ++i) {
            const double phase = 2.0 * M_PI * toneHz * i / static_cast<double>(kSampleRate);
            codes[i] = 0x800000 + static_cast<int32_t>(toneCodes * std::sin(phase) + noise(random));
            volts[i] = static_cast<float>(codes[i] - 0x800000) * (2.5f / 8388607.0f);
            sum += volts[i];
            max = std::max(max, volts[i]);
            min = std::min(min, volts[i]);
        }
        data.voltMax = max;
        data.voltMin = min;
        data.voltMean = sum / static_cast<float>(kSamples);
        for (size_t k = 1; k < spectrum.size(); ++k)
            spectrum[k] = floorVolts * spread(random);
        spectrum[static_cast<size_t>(toneHz / static_cast<double>(data.deltaF))] = 0.3f;
    }
};

struct Scene
{
    Record data;
    Record ref;
    AnalysisSettings settings;
    QImage spectrumBitmap{kBitmapWidth, kBitmapHeight, QImage::Format_RGB32};
    QImage waveBitmap{kBitmapWidth, kBitmapHeight, QImage::Format_RGB32};
    SpectrumPlot spectrum;
    WavePlot wave;

    Scene()
    {
        settings.index_dB_min = 14; // down to -120 dBV, where the noise floors lie
        data.fill(1, 1000.0, 2.0e6, 3000.0, 3.0e-6f);
        ref.fill(2, 440.0, 1.0e6, 1500.0, 1.0e-6f);
    }
};

enum class Graphs
{
    Both,
    SpectrumOnly,
    WaveformOnly,
};

void redraw(benchmark::State& state, Graphs graphs, bool logarithmic, bool relative,
            CurveRenderer::Strategy strategy)
{
    Scene scene;
    scene.settings.fLogGraph = logarithmic ? 1 : 0; // reference masked, or XORed
    scene.settings.fAbsoGraph = relative ? 0 : 1;   // dB relative to the largest line, or dBV
    CurveRenderer renderer(strategy);
    for (auto _ : state) {
        if (graphs != Graphs::WaveformOnly) {
            scene.spectrum.drawSpectrumWithRef(scene.spectrumBitmap, scene.data.data,
                                               scene.ref.data, scene.settings, renderer, 1, 1);
        }
        if (graphs != Graphs::SpectrumOnly) {
            scene.wave.drawWaveWithRef(scene.waveBitmap, scene.data.data, scene.ref.data,
                                       scene.settings, renderer, 1);
        }
        benchmark::DoNotOptimize(scene.spectrumBitmap.constBits());
        benchmark::DoNotOptimize(scene.waveBitmap.constBits());
    }
}

// Every full redraw, one graph alone or both, is to take at most this long.
constexpr double kRedrawGoalMs = 1.5;

// Each column-run redraw beside the goal, and against the same redraw with QPainter segment
// by segment where that ran too; real and CPU time.
void printSummary(const bench::MedianReporter& reporter)
{
    const std::string fast = "/column_runs";
    const std::string reference = "/qpainter_segments";
    std::printf("\nFull redraw, %d samples, median of the repetitions in ms:\n", kSamples);
    std::printf("  %-22s %8s %8s %6s %5s %12s %7s\n", "redraw", "real", "CPU", "goal", "met",
                "QPainter CPU", "ratio");
    for (const auto& [name, byArgs] : reporter.medians()) {
        const size_t at = name.find(fast);
        if (at == std::string::npos)
            continue;
        const std::string base = name.substr(0, at);
        const double cpu = reporter.cpuMedian(name);
        const double other = reporter.cpuMedian(base + reference);
        std::printf("  %-22s %8.3f %8.3f %6.2f %5s %12.3f %6.1fx\n",
                    base.substr(base.find('/') + 1).c_str(), reporter.median(name), cpu,
                    kRedrawGoalMs, cpu <= kRedrawGoalMs ? "yes" : "NO", other, other / cpu);
    }
}

void registerAll()
{
    struct SceneKind
    {
        const char* name;
        Graphs graphs;
        bool logarithmic;
        bool relative;
    };
    const SceneKind scenes[] = {
        {"both_log_mask", Graphs::Both, true, false},
        {"both_linear_xor", Graphs::Both, false, false},
        {"spectrum_log_mask", Graphs::SpectrumOnly, true, false},
        {"spectrum_linear_xor", Graphs::SpectrumOnly, false, false},
        {"spectrum_log_relative", Graphs::SpectrumOnly, true, true},
        {"waveform_mask", Graphs::WaveformOnly, true, false},
    };
    const std::pair<const char*, CurveRenderer::Strategy> strategies[] = {
        {"column_runs", CurveRenderer::Strategy::ColumnRuns},
        {"qpainter_segments", CurveRenderer::Strategy::QPainterSegments},
    };
    for (const SceneKind& scene : scenes) {
        for (const auto& [strategyName, strategy] : strategies) {
            const std::string name = std::string("Redraw/") + scene.name + "/" + strategyName;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [scene, strategy = strategy](benchmark::State& state) {
                                             redraw(state, scene.graphs, scene.logarithmic,
                                                    scene.relative, strategy);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2)
                ->Repetitions(9)
                ->ReportAggregatesOnly(true);
        }
    }
}

} // namespace
} // namespace korvex

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    korvex::registerAll();
    korvex::bench::MedianReporter reporter;
    korvex::bench::RunInterleaved(argc, argv, reporter);
    korvex::printSummary(reporter);
    return 0;
}
