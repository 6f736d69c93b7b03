// SPDX-License-Identifier: GPL-3.0-or-later
// The whole printed page at 600 dpi on A4: waveform and spectrum of 262144 samples with a
// reference of 262144 samples drawn over them, axis texts and the text block, onto a 600 dpi
// image page and into a PDF. Drawn with Korvex's renderer (5-pixel round pens over the
// column runs) and, as the reference, with QPainter segment by segment. QPainter's wide
// polylines grow much faster than their length (a waveform of 65536 samples takes over a
// minute), so they are measured on one curve of a few thousand samples in the print bitmap.
// Prints the median of each, the ratios, and the size of the PDF.
#include "analysis/SpectrumAnalysis.h"
#include "analysis/TmyFFT.h"
#include "app/measurement/DataSetOperations.h"
#include "core/MeasureState.h"
#include "graphs/DesignFont.h"
#include "graphs/PeakReadoutText.h"
#include "report/OffscreenGraphs.h"
#include "report/ReportPrinter.h"
#include "report/TmyPrint.h"
#include "support/MedianReporter.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace korvex {
namespace {

constexpr int32_t kSamples = 262144;
constexpr int kDotsPerInch = 600;
constexpr int kDotsPerMetre = 23622; // 600 dpi
// A4 printable area less margins of 10 points, as Qt's PDF printer has it.
constexpr int32_t kPrintableWidthMm = 203;
constexpr int32_t kPrintableHeightMm = 290;

// The main state with a tone in noise as the measurement and another as the reference.
struct Scene
{
    TMeasureState state;
    TmyFFT fft{state.settings};

    explicit Scene(bool logarithmic)
    {
        state.settings.fLogGraph = logarithmic ? 1 : 0; // reference masked, or XORed
        state.settings.index_dB_min = 14; // down to -120 dBV, where the noise floors lie
        fill(state.data, 1, 1000.0, 2.0e6, 3000.0);
        fill(state.ref, 2, 440.0, 1.0e6, 1500.0);
        state.dataPresent = true;
        state.refPresent = true;
    }

    void fill(TMeasureData& set, unsigned seed, double hz, double toneCodes, double noiseCodes)
    {
        std::mt19937 random(seed);
        std::normal_distribution<double> noise(0.0, noiseCodes);
        const AdUnitSettings unit; // 31250 samples per second
        set.ad_dnum = kSamples;
        for (int32_t i = 0; i < kSamples; ++i) {
            const double phase = 2.0 * M_PI * hz * i / 31250.0;
            set.codes[i] =
                kMidScaleCode + static_cast<int32_t>(toneCodes * std::sin(phase) + noise(random));
        }
        ConvertToVolts(set, unit);
        RunSpectrumAnalysis(fft, state.settings, state.scratch(), set);
    }

    ReportInput input() const
    {
        return ReportInputOf(state, LargestPeakReadout(state.data, state.settings));
    }
};

enum class Page
{
    Image,
    Pdf,
};

size_t g_pdfBytes = 0;

void printPage(benchmark::State& run, bool logarithmic, Page target,
               CurveRenderer::Strategy strategy)
{
    Scene scene(logarithmic);
    OffscreenGraphs graphs(scene.state, CurveRenderer(strategy));
    const ReportInput input = scene.input();
    const QSize pixels(MillimetresToPixels(kPrintableWidthMm, kDotsPerInch),
                       MillimetresToPixels(kPrintableHeightMm, kDotsPerInch));
    QImage image(pixels, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    for (auto _ : run) {
        if (target == Page::Image) {
            image.fill(Qt::white);
            const ReportPage page{&image, kPrintableWidthMm, kPrintableHeightMm, false};
            if (!TmyPrint(graphs.graph(), page, scene.state.settings).PrintReport(input))
                run.SkipWithError("the page was not printed");
            benchmark::DoNotOptimize(image.constBits());
            continue;
        }
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&bytes);
        pdf.setResolution(kDotsPerInch);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        if (!TmyPrint(graphs.graph(), PageOf(pdf), scene.state.settings).PrintReport(input))
            run.SkipWithError("the PDF was not written");
        g_pdfBytes = static_cast<size_t>(bytes.size());
    }
}

// Each page or curve drawn by Korvex's renderer against the same drawn by QPainter.
void printRatios(const bench::MedianReporter& reporter)
{
    const std::string fast = "/column_runs";
    std::printf("\nMedian times, Korvex's renderer against QPainter:\n");
    for (const auto& [name, byArgs] : reporter.medians()) {
        const size_t at = name.find(fast);
        if (at == std::string::npos)
            continue;
        const std::string base = name.substr(0, at);
        const double time = reporter.median(name);
        std::printf("  %-32s %9.1f ms", base.c_str(), time);
        for (const char* reference : {"/qpainter_segments", "/qpainter_polyline"}) {
            const double other = reporter.median(base + reference);
            if (!std::isnan(other))
                std::printf("  vs %s %9.1f ms (%.1fx)", reference + 1, other, other / time);
        }
        std::printf("\n");
    }
    if (g_pdfBytes > 0)
        std::printf("PDF of the page: %zu bytes\n", g_pdfBytes);
}

// One waveform curve of `count` samples in the print bitmap of a page with both graphs.
void printCurve(benchmark::State& run, int32_t count, CurveRenderer::Strategy strategy)
{
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 0.01);
    QImage bitmap(4134, 1447, QImage::Format_RGB32);
    std::vector<QPoint> vertices(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const double wave = std::sin(2.0 * M_PI * 1000.0 * i / 31250.0) + noise(random);
        vertices[static_cast<size_t>(i)] =
            QPoint(static_cast<int>(4134LL * i / count), static_cast<int>(723.0 + 480.0 * wave));
    }
    CurveRenderer renderer(strategy);
    for (auto _ : run) {
        bitmap.fill(Qt::white);
        renderer.drawSegments(bitmap, vertices.data(), count, qRgb(255, 0, 0), PenMode::Copy,
                              TGraph_FFT::kPrintPenWidth);
        benchmark::DoNotOptimize(bitmap.constBits());
    }
}

void registerAll()
{
    using Strategy = CurveRenderer::Strategy;
    struct Kind
    {
        const char* name;
        bool logarithmic;
        Page target;
        bool withReference; // also measured with QPainter segment by segment
    };
    const Kind kinds[] = {
        {"image_log_mask", true, Page::Image, true},
        {"image_linear_xor", false, Page::Image, true},
        {"pdf_log_mask", true, Page::Pdf, false},
    };
    const std::pair<const char*, Strategy> pageStrategies[] = {
        {"column_runs", Strategy::ColumnRuns},
        {"qpainter_segments", Strategy::QPainterSegments},
    };
    for (const Kind& kind : kinds) {
        for (const auto& [strategyName, strategy] : pageStrategies) {
            const bool reference = strategy != Strategy::ColumnRuns;
            if (reference && !kind.withReference)
                continue;
            const std::string name = std::string("Page600dpi/") + kind.name + "/" + strategyName;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [kind, strategy = strategy](benchmark::State& run) {
                                             printPage(run, kind.logarithmic, kind.target,
                                                       strategy);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(reference ? 1 : 3)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }

    const std::pair<const char*, Strategy> curveStrategies[] = {
        {"column_runs", Strategy::ColumnRuns},
        {"qpainter_segments", Strategy::QPainterSegments},
        {"qpainter_polyline", Strategy::QPainterPolyline},
    };
    for (int32_t count : {4096, 16384}) {
        for (const auto& [strategyName, strategy] : curveStrategies) {
            const std::string name =
                "WaveCurve600dpi/samples_" + std::to_string(count) + "/" + strategyName;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [count, strategy = strategy](benchmark::State& run) {
                                             printCurve(run, count, strategy);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(3)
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
    QApplication app(argc, argv);
    korvex::InstallDesignFont();
    benchmark::Initialize(&argc, argv);
    korvex::registerAll();
    korvex::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    korvex::printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
