// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading the largest data file (262144 samples, about 7 MB of text) and saving
// the largest FFT file (131071 lines), against the same formats done with snprintf / strtod.
// Run: build/bench/bench_files (Release build). The tables at the end give the load and the
// save beside their goals, then the medians and the ratios; "write" rows isolate the disk
// part, so that the formatting can be judged apart from the file system's fsync.

#include "ReferenceFormat.h"

#include "core/MeasureState.h"
#include "files/DataSections.h"
#include "files/FileStore.h"
#include "files/LineReader.h"
#include "files/SettingsSections.h"
#include "files/TextWriter.h"
#include "files/TmyFile.h"
#include "messages/Prompt.h"
#include "support/MedianReporter.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>

namespace korvex::bench {
namespace {

// These identity texts go into each file's settings head and are checked again on load, so each
// reader must get the text its file was saved with.
const QString kDataIdentity = QStringLiteral("DataFile:Korvex");
const QString kFftIdentity = QStringLiteral("DataFile:Korvex_FFT");

// Replacing the previous run's file is always allowed.
class YesPrompt final : public Prompt
{
public:
    // Messages do nothing, both questions answer yes and both file dialogs return an empty name,
    // so no benchmark stops for a user.
    void message(const QString&, const QString&, PromptIcon) override {}
    bool askYesNo(const QString&, const QString&) override { return true; }
    bool askOkCancel(const QString&, const QString&, PromptIcon) override { return true; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

// One measurement's worth of data: noise-like codes around mid-scale with their voltages,
// and a spectrum spread over many decades.
struct Fixture
{
    // This runs once, through fixture(). The fixed seed 42 gives every run the same codes and
    // spectrum, so file sizes and timings can be compared from run to run.
    Fixture()
    {
        // The prompt is a member of the static fixture, so the installed pointer stays valid for
        // the whole program. Questions during the saves, such as replacing the file, are answered
        // by YesPrompt.
        installPrompt(&prompt);
        std::mt19937 random(42);
        std::normal_distribution<float> noise(0.0f, 400000.0f);
        constexpr uint32_t kFactorBits = 0x34A00001; // volts per code
        float factor = 0.0f;
        // memcpy gives factor exactly this bit pattern, which is a float of the same size.
        std::memcpy(&factor, &kFactorBits, sizeof factor);
        TMeasureData& data = state.data;
        data.ad_dnum = kMaxDataCount;
        // With 262144 samples the step is 31250 / 262144 ≈ 0.1192 Hz.
        data.deltaF = 31250.0f / static_cast<float>(kMaxDataCount);
        for (int32_t i = 0; i < kMaxDataCount; ++i) {
            // Codes spread normally around kMidScaleCode with σ 400000. Each voltage is computed
            // from its own code, so the two columns of a line agree.
            data.codes[i] = kMidScaleCode + static_cast<int32_t>(noise(random));
            data.volts[i] = static_cast<float>(data.codes[i] - kMidScaleCode) * factor;
        }
        std::uniform_real_distribution<float> decades(-8.0f, 0.0f);
        // Only the first kMaxDataCount/2 bins are filled. Their exponents are uniform from −8 to
        // 0, so the formatted numbers carry exponents of many sizes.
        for (int32_t k = 0; k < kMaxDataCount / 2; ++k)
            data.spectrum[k] = std::pow(10.0f, decades(random));
        // Both files live in the temporary folder, which is removed when the fixture is destroyed
        // at exit.
        autoSave.DataFileName = folder.filePath(QStringLiteral("bench.DTA"));
        fftSave.DataFileName = folder.filePath(QStringLiteral("bench.FFT"));
        // This first save creates bench.DTA. Its bytes are read back so the Disk_ benchmarks write
        // exactly the saved file. If the open fails, dataFileBytes stays empty and those
        // benchmarks write nothing.
        TmyFile().SaveDataFile(kDataIdentity, unit, data, settings, autoSave);
        QFile saved(autoSave.DataFileName);
        if (saved.open(QIODevice::ReadOnly))
            dataFileBytes = saved.readAll();
    }

    YesPrompt prompt;
    // The folder is declared before the settings, so it exists by the time the constructor body
    // calls filePath.
    QTemporaryDir folder;
    TMeasureState state;
    AdUnitSettings unit;
    AnalysisSettings settings;
    AutoSaveSettings autoSave;
    AutoSaveSettings fftSave;
    QByteArray dataFileBytes;
};

// The function-local static is built on the first benchmark's call, which comes before that
// benchmark's timing loop. The setup and the first save are therefore never timed, and every
// benchmark shares the same data and paths.
Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// Writes the bytes without fsync and without the atomic rename: the page-cache cost alone.
void writePlain(const QString& path, const QByteArray& bytes)
{
    // O_TRUNC makes each call rewrite the file from empty. If the open fails, the write is skipped
    // without an error.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        // There is one write call; a short count is neither retried nor reported, and the result
        // goes only to DoNotOptimize.
        benchmark::DoNotOptimize(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())));
        ::close(fd);
    }
}

// The whole save is timed, disk included, and it rewrites bench.DTA on each iteration.
void Korvex_SaveDataFile(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run)
        benchmark::DoNotOptimize(
            TmyFile().SaveDataFile(kDataIdentity, f.unit, f.state.data, f.settings, f.autoSave));
}

void Korvex_FormatDataFile(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run) {
        // A new TextWriter is made on each iteration, so the growth of its buffer is part of the
        // timed formatting.
        TextWriter out;
        WriteSettingsHead(out, kDataIdentity, f.unit, f.autoSave, f.settings);
        WriteDataSection(out, f.state.data);
        benchmark::DoNotOptimize(out.bytes().constData());
    }
}

// The reference builds the same head and body in memory only, to compare with
// Korvex_FormatDataFile.
void Reference_FormatDataFile(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run)
        benchmark::DoNotOptimize(
            ReferenceDataFile(kDataIdentity, f.unit, f.state.data, f.settings, f.autoSave));
}

// The reference bytes go through the same WriteFileAtomically, so this compares with
// Korvex_SaveDataFile with the same disk part on both sides.
void Reference_SaveDataFile(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run)
        benchmark::DoNotOptimize(WriteFileAtomically(
            f.autoSave.DataFileName,
            ReferenceDataFile(kDataIdentity, f.unit, f.state.data, f.settings, f.autoSave)));
}

// This writes the saved bytes atomically with fsync; compared with Disk_WritePlainNoFsync, the
// difference is the cost of the sync and the rename.
void Disk_WriteAtomicallyWithFsync(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run)
        benchmark::DoNotOptimize(WriteFileAtomically(f.autoSave.DataFileName, f.dataFileBytes));
}

void Disk_WritePlainNoFsync(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run)
        writePlain(f.autoSave.DataFileName, f.dataFileBytes);
}

// `volts` chooses between keeping the voltage column and only checking its texts.
void LoadDataFile(benchmark::State& run, SampleVolts volts)
{
    Fixture& f = fixture();
    // Other benchmarks write to this path, and Reference_SaveDataFile writes it in the reference
    // format. The file is therefore saved again in Korvex's format before timing starts.
    TmyFile().SaveDataFile(kDataIdentity, f.unit, f.state.data, f.settings, f.autoSave);
    for (auto _ : run) {
        // Fresh settings on each iteration make every load parse into defaults. The samples go
        // into f.state.ref, and f.state.data stays untouched.
        AnalysisSettings settings;
        AutoSaveSettings autoSave;
        AdUnitSettings unit;
        // A failed load marks the run with an error instead of reporting a time for it.
        if (!TmyFile().LoadDataFile(f.autoSave.DataFileName, kDataIdentity, f.state.ref, settings,
                                    autoSave, unit, f.state.loadScratch(), nullptr, volts))
            run.SkipWithError("load failed");
    }
}

void Korvex_LoadDataFile(benchmark::State& run)
{
    LoadDataFile(run, SampleVolts::Kept);
}

// The file read as Korvex's data loads read it: they convert the codes again, so the voltage
// column's texts are checked and not kept.
void Korvex_LoadDataFileCodes(benchmark::State& run)
{
    LoadDataFile(run, SampleVolts::CheckedOnly);
}

// This reads the same Korvex-saved file as the Korvex loads, into the same ref arrays, so only the
// parsing differs.
void Reference_LoadDataFile(benchmark::State& run)
{
    Fixture& f = fixture();
    TmyFile().SaveDataFile(kDataIdentity, f.unit, f.state.data, f.settings, f.autoSave);
    for (auto _ : run) {
        if (!ReferenceReadDataFile(f.autoSave.DataFileName, kDataIdentity, f.state.ref))
            run.SkipWithError("load failed");
    }
}

// FFT saves use their own path, bench.FFT, so they never replace the data file the loads read.
void Korvex_SaveFftFile(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run)
        benchmark::DoNotOptimize(
            TmyFile().SaveFFTFile(kFftIdentity, f.unit, f.state.data, f.settings, f.fftSave));
}

void Korvex_FormatFftFile(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run) {
        TextWriter out;
        WriteSettingsHead(out, kFftIdentity, f.unit, f.fftSave, f.settings);
        WriteFFTSection(out, f.state.data);
        benchmark::DoNotOptimize(out.bytes().constData());
    }
}

void Reference_FormatFftFile(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run)
        benchmark::DoNotOptimize(
            ReferenceFftFile(kFftIdentity, f.unit, f.state.data, f.settings, f.fftSave));
}

void Reference_SaveFftFile(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run)
        benchmark::DoNotOptimize(WriteFileAtomically(
            f.fftSave.DataFileName,
            ReferenceFftFile(kFftIdentity, f.unit, f.state.data, f.settings, f.fftSave)));
}

// Goals for the largest data file: loading it within 10 ms of CPU time (on a shared machine
// the steadier figure) as Korvex's data loads read it, saving it with its fsync within 15 ms
// of waiting.
constexpr double kLoadGoalMs = 10.0;
constexpr double kSaveGoalMs = 15.0;

// The load is judged on CPU time and the save on real time, because the save's fsync wait uses
// little CPU.
void printGoals(const MedianReporter& reporter)
{
    const double load = reporter.median("Korvex_LoadDataFileCodes");
    const double loadCpu = reporter.cpuMedian("Korvex_LoadDataFileCodes");
    const double save = reporter.median("Korvex_SaveDataFile");
    const double saveCpu = reporter.cpuMedian("Korvex_SaveDataFile");
    std::printf("\nData file of %d samples, medians (ms), real time and CPU time:\n",
                kMaxDataCount);
    // "met" is printed only when the CPU median is at or below 10 ms.
    std::printf("  %-28s real %7.2f  CPU %7.2f  goal <= %4.1f ms CPU   %s\n",
                "load (volts checked)", load, loadCpu, kLoadGoalMs,
                loadCpu <= kLoadGoalMs ? "met" : "NOT met");
    std::printf("  %-28s real %7.2f  CPU %7.2f\n", "load (volts kept)",
                reporter.median("Korvex_LoadDataFile"), reporter.cpuMedian("Korvex_LoadDataFile"));
    std::printf("  %-28s real %7.2f  CPU %7.2f  goal <= %4.1f ms real  %s\n", "save with fsync",
                save, saveCpu, kSaveGoalMs, save <= kSaveGoalMs ? "met" : "NOT met");
}

// The medians side by side with the snprintf / strtod reference, and the disk part apart.
void printRatios(const MedianReporter& reporter)
{
    // The ratio is reference / Korvex, so 2.0 means Korvex took half the reference's time.
    const auto row = [&reporter](const char* what, const std::string& korvex,
                                 const std::string& reference) {
        const double ours = reporter.median(korvex);
        const double theirs = reporter.median(reference);
        std::printf("  %-30s Korvex %8.2f  reference %8.2f  ratio %5.2f\n", what, ours, theirs,
                    theirs / ours);
    };
    std::printf("\nMedians (ms) and ratios, reference / Korvex:\n");
    row("data file save (incl. fsync)", "Korvex_SaveDataFile", "Reference_SaveDataFile");
    row("data file formatting only", "Korvex_FormatDataFile", "Reference_FormatDataFile");
    row("data file load (volts kept)", "Korvex_LoadDataFile", "Reference_LoadDataFile");
    row("FFT file save (incl. fsync)", "Korvex_SaveFftFile", "Reference_SaveFftFile");
    row("FFT file formatting only", "Korvex_FormatFftFile", "Reference_FormatFftFile");
    // These two rows isolate the disk: the same bytes, with and without the atomic write and its
    // fsync.
    const double fsync = reporter.median("Disk_WriteAtomicallyWithFsync");
    const double plain = reporter.median("Disk_WritePlainNoFsync");
    std::printf("  %-30s atomic write with fsync %8.2f, plain write %8.2f\n",
                "7 MB data file on disk", fsync, plain);
    // This is a sum of two separate medians, formatting plus plain write. It estimates a save
    // without fsync; it is not a measurement.
    std::printf("  %-30s %8.2f (formatting + plain write)\n", "data file save without fsync",
                reporter.median("Korvex_FormatDataFile") + plain);
}

void registerAll()
{
    // The order of this array is the registration order, and so the order in which the benchmarks
    // run.
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"Korvex_SaveDataFile", Korvex_SaveDataFile},
        {"Reference_SaveDataFile", Reference_SaveDataFile},
        {"Korvex_FormatDataFile", Korvex_FormatDataFile},
        {"Reference_FormatDataFile", Reference_FormatDataFile},
        {"Disk_WriteAtomicallyWithFsync", Disk_WriteAtomicallyWithFsync},
        {"Disk_WritePlainNoFsync", Disk_WritePlainNoFsync},
        {"Korvex_LoadDataFile", Korvex_LoadDataFile},
        {"Korvex_LoadDataFileCodes", Korvex_LoadDataFileCodes},
        {"Reference_LoadDataFile", Reference_LoadDataFile},
        {"Korvex_SaveFftFile", Korvex_SaveFftFile},
        {"Reference_SaveFftFile", Reference_SaveFftFile},
        {"Korvex_FormatFftFile", Korvex_FormatFftFile},
        {"Reference_FormatFftFile", Reference_FormatFftFile},
    };
    for (const auto& [name, function] : benchmarks) {
        // Each repetition averages 3 timed calls, and there are 15 repetitions. Only aggregates
        // such as the median are reported, with real time as the main figure, which includes fsync
        // waits.
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3)
            ->Repetitions(15)
            ->ReportAggregatesOnly(true);
    }
}

} // namespace
} // namespace korvex::bench

int main(int argc, char** argv)
{
    // Initialize strips the library's flags from argv. Registering afterwards still works, because
    // filtering happens in RunSpecifiedBenchmarks.
    benchmark::Initialize(&argc, argv);
    korvex::bench::registerAll();
    korvex::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The reporter holds the medians only after the run, so the tables are printed here, before
    // Shutdown.
    korvex::bench::printGoals(reporter);
    korvex::bench::printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
