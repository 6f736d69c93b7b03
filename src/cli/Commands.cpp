#include "cli/Commands.h"

#include "analysis/TmyFFT.h"
#include "app/measurement/DataFileCommands.h"
#include "app/measurement/DataSetLoading.h"
#include "app/measurement/MeasurementRun.h"
#include "app/measurement/SettingsCommands.h"
#include "cli/CliArguments.h"
#include "cli/Console.h"
#include "cli/ResultOutput.h"
#include "core/MeasureState.h"
#include "files/TmyFile.h"
#include "graphs/PeakReadoutText.h"
#include "messages/TmyMessage.h"
#include "messages/TmyStatus.h"
#include "report/OffscreenGraphs.h"
#include "report/ReportPrinter.h"
#include "report/TmyPrint.h"
#include "unit_link/DriverFactory.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/EmulatorClock.h"
#include "unit_link/RateTables.h"
#include "unit_link/TADC.h"

#include <QPrinter>
#include <QThread>

#include <atomic>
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

// Writes the spectrum table of the measured data set, as the FFT export does.
bool saveFftFile(const TMeasureState& state, const QString& path)
{
    if (WriteFftFile(state, TmyFile(), path))
        return true;
    messages().ShowFftSaveError();
    return false;
}

// Ctrl-C during a measurement: the unit is told to stop before the tool ends.
std::atomic<bool> g_interrupted{false};

void onInterrupt(int)
{
    g_interrupted = true;
}

bool applyMeasureSettings(const CliArguments& arguments, TMeasureState& state)
{
    SettingsRecords records;
    if (!arguments.settingsFile.isEmpty() &&
        !ReadSettingsFileForUse(TmyFile(), arguments.settingsFile, records)) {
        messages().ShowSettingsFileInvalid();
        return false;
    }
    state.settings = records.settings;
    state.autoSave = records.autoSave;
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
    if (!arguments.emulatedUnit)
        return CreateFtDriver(DriverChoice{});
    EmulatedSignal signal = DefaultEmulatedSignal();
    QString error;
    if (!arguments.emulatedSignal.isEmpty() &&
        !ParseEmulatedSignal(arguments.emulatedSignal, signal, error)) {
        PrintError(QStringLiteral("korvex-cli: --emulated-unit: ") + error + QLatin1Char('\n'));
        return nullptr;
    }
    if (!arguments.fast)
        return std::make_unique<EmulatedFtDriver>(signal);
    freeClock.runFree();
    return std::make_unique<EmulatedFtDriver>(signal, freeClock);
}

} // namespace

int CheckSettingsCommand(const CliArguments& arguments)
{
    SettingsRecords records;
    if (!ReadSettingsFileForUse(TmyFile(), arguments.input, records)) {
        messages().ShowSettingsFileInvalid();
        return kExitFailure;
    }
    PrintOut(SettingsFileText(records));
    return kExitSuccess;
}

int AnalyseCommand(const CliArguments& arguments)
{
    TMeasureState state;
    const TmyFFT fft(state.settings);
    if (!LoadDataSet(arguments.input, LoadTarget::Measurement, state, TmyFile(), fft)) {
        messages().ShowDataFileInvalid();
        return kExitFailure;
    }
    PrintResults(state, resultOptions(arguments));
    if (!arguments.fftFile.isEmpty() && !saveFftFile(state, arguments.fftFile))
        return kExitFailure;
    return kExitSuccess;
}

int MeasureCommand(const CliArguments& arguments)
{
    TMeasureState state;
    if (!applyMeasureSettings(arguments, state))
        return kExitFailure;
    TestClock freeClock;
    const std::unique_ptr<FtDriver> driver = createDriver(arguments, freeClock);
    if (!driver)
        return kExitUsage;

    const TmyFFT fft(state.settings);
    const TmyFile files;
    TADC unit(*driver);
    ConsolePanels panels;
    TmyStatus status(panels, UnitName(), 2);
    ConsoleView view;
    MeasurementRun run(state, unit, fft, files, messages(), status, view);

    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    if (!run.Start()) {
        // Some refusals are silent in the window (the unit answered, but not as expected);
        // here the tool has to say why it failed.
        if (state.unitReady == false && panels.text(0).isEmpty())
            PrintError(QStringLiteral("korvex-cli: the unit did not accept its configuration\n"));
        unit.CloseUnit();
        return kExitFailure;
    }
    while (state.measuring) {
        if (g_interrupted) {
            run.UserStop();
            view.finishProgress();
            PrintError(panels.text(1) + QLatin1Char('\n'));
            unit.CloseUnit();
            return kExitFailure;
        }
        if (run.Poll() == MeasurementRun::PollResult::Waiting && !arguments.fast)
            QThread::msleep(static_cast<unsigned long>(run.msPerPoll()));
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
    PrintResults(state, resultOptions(arguments));
    if (state.autoSave.fSaveDataFile && !state.autoSave.DataFileName.isEmpty() && !state.dataSaved)
        return kExitFailure;
    if (!arguments.fftFile.isEmpty() && !saveFftFile(state, arguments.fftFile))
        return kExitFailure;
    return kExitSuccess;
}

int ReportCommand(const CliArguments& arguments)
{
    TMeasureState state;
    const TmyFFT fft(state.settings);
    const TmyFile files;
    if (!LoadDataSet(arguments.input, LoadTarget::Measurement, state, files, fft) ||
        (!arguments.refFile.isEmpty() &&
         !LoadDataSet(arguments.refFile, LoadTarget::Reference, state, files, fft))) {
        messages().ShowDataFileInvalid();
        return kExitFailure;
    }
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
