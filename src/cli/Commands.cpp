// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"

#include "analysis/TmyFFT.h"
#include "app/measurement/DataFileCommands.h"
#include "app/measurement/DataSetLoading.h"
#include "app/measurement/MeasurementRun.h"
#include "app/measurement/RecordingLoading.h"
#include "app/measurement/SettingsCommands.h"
#include "cli/CliArguments.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ResultOutput.h"
#include "core/MeasureState.h"
#include "files/FileIdentities.h"
#include "files/FileProblem.h"
#include "files/TmyFile.h"
#include "graphs/PeakReadoutText.h"
#include "messages/TmyMessage.h"
#include "messages/TmyStatus.h"
#include "recording/InputFiles.h"
#include "report/OffscreenGraphs.h"
#include "report/ReportPrinter.h"
#include "report/TmyPrint.h"
#include "unit_link/DriverFactory.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/EmulatorClock.h"
#include "unit_link/RateTables.h"
#include "unit_link/TADC.h"

#include <QElapsedTimer>
#include <QPrinter>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <memory>

namespace korvex {
namespace {

const TmyMessage& messages()
{
    static const TmyMessage catalogue(UnitName(), ProgramCaption());
    return catalogue;
}

ResultOptions resultOptions(const CliArguments& arguments)
{
    ResultOptions options;
    options.metrics = arguments.metrics;
    options.json = arguments.json;
    return options;
}

// The file a command reads: "-" is standard input, read as the file it carries.
QString readPath(const QString& input)
{
    return IsStandardStream(input) ? QStringLiteral("/dev/stdin") : input;
}

// The spectrum table of the data set, as the FFT export writes it, into the named file; on
// standard output for "-", where it is the command's whole output.
bool saveFftFile(const TMeasureState& state, const QString& path)
{
    if (IsStandardStream(path))
        return WriteOutputFile(path, FftFileBytes(state, TmyFile(), path));
    if (WriteFftFile(state, TmyFile(), path))
        return true;
    messages().ShowFftSaveError();
    return false;
}

// The results, unless the spectrum table on standard output is the output; the table comes
// first, so that a run whose file cannot be written prints nothing.
bool finishOutputs(const TMeasureState& state, const CliArguments& arguments)
{
    const bool tableIsOutput = IsStandardStream(arguments.fftFile);
    const QString results =
        tableIsOutput ? QString() : ResultsText(state, resultOptions(arguments));
    if (!arguments.fftFile.isEmpty() && !saveFftFile(state, arguments.fftFile))
        return false;
    PrintOut(results);
    return true;
}

// After Korvex's own message for a refused file, the tool says where and why.
void printProblem(const QString& path, const FileProblem& problem)
{
    if (!problem.isSet())
        return;
    const QString name = IsStandardStream(path) ? QStringLiteral("standard input") : path;
    PrintError(QStringLiteral("korvex-cli: %1: %2\n").arg(name, problem.Describe()));
}

// Ctrl-C, SIGTERM or SIGHUP during a measurement: the unit is told to stop before the tool
// ends with the shell's code for the signal (128 + its number).
std::atomic<int> g_interruptSignal{0};

void onInterrupt(int signalNumber)
{
    g_interruptSignal = signalNumber;
}

// How long a running measurement waits for the next records before it counts the unit as
// gone: ten sample periods, at least two seconds.
qint64 silenceLimitMs(const AdUnitSettings& unit)
{
    constexpr qint64 kAtLeastMs = 2000;
    const double tenPeriods = 10.0 * static_cast<double>(TADC::RatePeriod(unit.spsSel, unit.sinc3));
    return std::max(kAtLeastMs, static_cast<qint64>(std::ceil(tenPeriods)));
}

bool applyMeasureSettings(const CliArguments& arguments, TMeasureState& state)
{
    SettingsRecords records;
    FileProblem problem;
    if (!arguments.settingsFile.isEmpty() &&
        !ReadSettingsFileForUse(TmyFile(), arguments.settingsFile, records, &problem)) {
        messages().ShowSettingsFileInvalid();
        printProblem(arguments.settingsFile, problem);
        return false;
    }
    state.settings = records.settings;
    // The tool writes only the files named on its command line: the automatic save a
    // settings file asks for is not followed.
    state.autoSave = AutoSaveSettings{};
    state.adSettingsEdit = records.unit;
    if (arguments.rateIndex)
        state.adSettingsEdit.spsSel = *arguments.rateIndex;
    if (arguments.sinc3)
        state.adSettingsEdit.sinc3 = *arguments.sinc3;
    if (arguments.channel)
        state.adSettingsEdit.ch_sel = *arguments.channel;
    if (arguments.count) {
        state.settings.DataCountMax = *arguments.count;
        for (int32_t item = 0; item < kDataCountItems; ++item) {
            if (DataCountForItem(item) == *arguments.count)
                state.settings.DataCountSel = item;
        }
    }
    if (!arguments.dataFile.isEmpty()) {
        state.autoSave.fSaveDataFile = 1;
        state.autoSave.DataFileName = arguments.dataFile;
    }
    return true;
}

// The unit's driver: the real one, the emulated one in real time, or the emulated one on a
// clock that runs free.
std::unique_ptr<FtDriver> createDriver(const CliArguments& arguments, TestClock& freeClock)
{
    if (!arguments.unit.emulated || !arguments.fast)
        return CreateFtDriver(arguments.unit);
    freeClock.runFree();
    return std::make_unique<EmulatedFtDriver>(arguments.unit.signal, freeClock);
}

// Loads a .DTA data file, or the window the arguments name of a FLAC/WAV file, as the data
// set the target names; says why a file was refused.
bool loadInput(const CliArguments& arguments, const QString& path, LoadTarget target,
               TMeasureState& state, const TmyFFT& fft)
{
    if (!IsSoundFileName(path)) {
        FileProblem problem;
        if (LoadDataSet(readPath(path), target, state, TmyFile(), fft, &problem))
            return true;
        messages().ShowDataFileInvalid();
        printProblem(path, problem);
        return false;
    }
    RecordingWindowRequest request;
    request.fromSeconds = arguments.fromSeconds.value_or(0.0);
    request.count = arguments.count.value_or(0);
    request.fullScaleVolts = arguments.fullScale.value_or(kForeignFullScaleVolts);
    QString error;
    if (LoadRecordingWindow(path, request, target, state, fft, error))
        return true;
    PrintError(QStringLiteral("korvex-cli: %1: %2\n").arg(path, error));
    return false;
}

} // namespace

int CheckSettingsCommand(const CliArguments& arguments)
{
    SettingsRecords records;
    FileProblem problem;
    if (!ReadSettingsFileForUse(TmyFile(), readPath(arguments.input), records, &problem)) {
        messages().ShowSettingsFileInvalid();
        printProblem(arguments.input, problem);
        return kExitFailure;
    }
    PrintOut(SettingsFileText(records));
    return kExitSuccess;
}

int AnalyseCommand(const CliArguments& arguments)
{
    TMeasureState state;
    const TmyFFT fft(state.settings);
    if (!loadInput(arguments, arguments.input, LoadTarget::Measurement, state, fft))
        return kExitFailure;
    return finishOutputs(state, arguments) ? kExitSuccess : kExitFailure;
}

int MeasureCommand(const CliArguments& arguments)
{
    TestClock freeClock;
    const std::unique_ptr<FtDriver> driver = createDriver(arguments, freeClock);
    return MeasureWithDriver(arguments, *driver);
}

int MeasureWithDriver(const CliArguments& arguments, FtDriver& driver)
{
    TMeasureState state;
    if (!applyMeasureSettings(arguments, state))
        return kExitFailure;

    const TmyFFT fft(state.settings);
    const TmyFile files;
    TADC unit(driver);
    ConsolePanels panels;
    TmyStatus status(panels, UnitName(), 2);
    ConsoleView view;
    MeasurementRun run(state, unit, fft, files, messages(), status, view);

    g_interruptSignal = 0;
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signalNumber, onInterrupt);
    if (!run.Start()) {
        // Some refusals are silent in the window (the unit answered, but not as expected);
        // here the tool has to say why it failed.
        if (state.unitReady == false && panels.text(0).isEmpty())
            PrintError(QStringLiteral("korvex-cli: the unit did not accept its configuration\n"));
        unit.CloseUnit();
        return kExitFailure;
    }
    // A script must never hang on a unit that has gone silent: after the silence limit the
    // run ends as a failed read does.
    const qint64 silenceLimit = silenceLimitMs(state.adSettings);
    QElapsedTimer sinceRecords;
    sinceRecords.start();
    while (state.measuring) {
        if (const int signalNumber = g_interruptSignal) {
            run.UserStop();
            view.finishProgress();
            PrintError(panels.text(1) + QLatin1Char('\n'));
            unit.CloseUnit();
            return kExitSignalBase + signalNumber;
        }
        const MeasurementRun::PollResult result = run.Poll();
        if (result != MeasurementRun::PollResult::Waiting) {
            sinceRecords.start();
        } else if (sinceRecords.elapsed() > silenceLimit) {
            run.EndWithReadError();
        } else if (!arguments.fast) {
            QThread::msleep(static_cast<unsigned long>(run.msPerPoll()));
        }
    }
    view.finishProgress();
    unit.CloseUnit();
    if (!state.dataPresent) {
        // The read error has no box of its own in the window; the level warning has one.
        const QString detail = panels.text(2);
        if (detail != QStringLiteral("入力信号レベルが適正範囲からはずれています"))
            PrintError(detail + QLatin1Char('\n'));
        return kExitFailure;
    }
    if (state.autoSave.fSaveDataFile && !state.autoSave.DataFileName.isEmpty() && !state.dataSaved)
        return kExitFailure;
    return finishOutputs(state, arguments) ? kExitSuccess : kExitFailure;
}

int ReportCommand(const CliArguments& arguments)
{
    TMeasureState state;
    const TmyFFT fft(state.settings);
    // As analyse does, the refused file is named with its reason: the data or the reference.
    if (!loadInput(arguments, arguments.input, LoadTarget::Measurement, state, fft))
        return kExitFailure;
    // The page names the file it shows; data from standard input has no name of its own.
    if (IsStandardStream(arguments.input)) {
        state.autoSave.DataFileName = QStringLiteral("（標準入力）");
        state.dataFileOfData = state.autoSave.DataFileName;
    }
    if (!arguments.refFile.isEmpty() &&
        !loadInput(arguments, arguments.refFile, LoadTarget::Reference, state, fft))
        return kExitFailure;
    // The readout a finished measurement shows: the largest peak.
    const TPeakReadout peak = LargestPeakReadout(state.data, state.settings);
    OffscreenGraphs graphs(state);
    const std::unique_ptr<QPrinter> printer = CreatePdfPrinter(
        arguments.pdfFile, arguments.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    ReportOutput output(*printer);
    TmyPrint report(graphs.graph(), output.page(), state.settings);
    if (!report.PrintReport(ReportInputOf(state, peak)) || !output.finish()) {
        messages().ShowPrintError();
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace korvex
