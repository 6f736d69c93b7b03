// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"

#include "app/measurement/RecordingEngine.h"
#include "app/measurement/SettingsCommands.h"
#include "cli/CliArguments.h"
#include "cli/Console.h"
#include "files/FileProblem.h"
#include "files/TmyFile.h"
#include "recording/ExactRate.h"
#include "recording/RampCheck.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/EmulatorClock.h"
#include "unit_link/TADC.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace korvex {
namespace {

// Raised by onStopSignal and read once per pass of the poll loop in RecordWithDriver. It is a
// std::atomic so that the write made inside the handler is seen by the loop.
std::atomic<bool> g_stopRequested{false};

// Installed for SIGINT, SIGTERM and SIGHUP. It only raises the flag; the loop then calls
// engine.Stop() itself, so the engine is never touched from inside the handler.
void onStopSignal(int)
{
    g_stopRequested = true;
}

// Names the end state for the JSON "end" key. Running breaks out of the switch to the final
// return, which also answers for any value the switch does not list.
const char* endName(RecordingEnd end)
{
    switch (end) {
    case RecordingEnd::Completed:
        return "completed";
    case RecordingEnd::Stopped:
        return "stopped";
    case RecordingEnd::UnitFailed:
        return "unit_failed";
    case RecordingEnd::UnitSilent:
        return "unit_silent";
    case RecordingEnd::DiskFailed:
        return "disk_failed";
    case RecordingEnd::DiskTooSlow:
        return "disk_too_slow";
    case RecordingEnd::Running:
        break;
    }
    return "running";
}

// Starts from the settings file's unit record when one is named, else from a default
// SettingsRecords. Each optional argument that is set (rate index, Sinc3, channel) then replaces
// its one field. Answers false, with the error printed, only when a named file cannot be read;
// `unit` is then left as it was.
bool unitSettings(const CliArguments& arguments, AdUnitSettings& unit)
{
    SettingsRecords records;
    FileProblem problem;
    if (!arguments.settingsFile.isEmpty() &&
        !ReadSettingsFileForUse(TmyFile(), arguments.settingsFile, records, &problem)) {
        // When the reader leaves `problem` unset, a general message stands in for the reason.
        PrintError(QStringLiteral("korvex-cli: %1: %2\n")
                       .arg(arguments.settingsFile,
                            problem.isSet() ? problem.Describe()
                                            : QStringLiteral("not a usable settings file")));
        return false;
    }
    // The whole record is copied first, so any field not overridden below keeps the file's value.
    unit = records.unit;
    if (arguments.rateIndex)
        unit.spsSel = *arguments.rateIndex;
    if (arguments.sinc3)
        unit.sinc3 = *arguments.sinc3;
    if (arguments.channel)
        unit.ch_sel = *arguments.channel;
    return true;
}

// The progress line on a terminal, twice a second.
class ProgressLine
{
public:
    // Whether stderr is a terminal is decided once. When it is redirected, show() never prints, so
    // no carriage-return lines end up in a log. The timer starts here, so the first line appears
    // 500 ms after construction.
    ProgressLine() : m_terminal(::isatty(STDERR_FILENO) != 0) { m_shown.start(); }

    void show(const RecordingEngine& engine)
    {
        // This throttles the output to at most one line per 500 ms.
        if (!m_terminal || m_shown.elapsed() < 500)
            return;
        m_shown.start();
        const RecordingProgress& p = engine.progress();
        const double seconds = static_cast<double>(p.elapsedMs) / 1000.0;
        // '\r' returns to the start of the line, so each update overwrites the last; the trailing
        // spaces cover characters left over from a longer earlier line. The rate is samples over
        // wall time, for example 15625 samples in 0.5 s print 31250 sps, and it is 0 before any
        // time has passed. MB counts 10^6 bytes of the file as it stands on disk.
        std::fprintf(stderr, "\r%lld samples  %.1f s  %.0f sps  %.1f MB  %lld runs   ",
                     static_cast<long long>(p.samples), seconds,
                     seconds > 0.0 ? static_cast<double>(p.samples) / seconds : 0.0,
                     static_cast<double>(QFileInfo(engine.request().path).size()) / 1e6,
                     static_cast<long long>(p.runs));
        // This marks that the cursor sits at the end of a line that has not been finished.
        m_open = true;
    }
    void finish()
    {
        // A newline is written only if a progress line was drawn, so the summary starts on a fresh
        // line and a redirected stderr gets nothing extra.
        if (m_open)
            std::fputc('\n', stderr);
        m_open = false;
    }

private:
    bool m_terminal;
    bool m_open = false;
    QElapsedTimer m_shown;
};

// `ramp` is the check of the emulated ramp signal, if it was recorded; the samples lost at
// restarts are known only when the unit ran in real time.
void printSummary(const RecordingEngine& engine, const RampCheck* ramp, bool lossKnown, bool json)
{
    const RecordingProgress& p = engine.progress();
    const double sps = engine.format().sampleRateHz;
    const QString file = QFileInfo(engine.request().path).absoluteFilePath();
    const qint64 bytes = QFileInfo(file).size();
    // This is the recorded signal's length, not wall time: 62500 samples at 31250 sps give 2.000
    // s, while elapsed_s reports the wall clock.
    const double durationS = static_cast<double>(p.samples) / sps;
    if (json) {
        QJsonObject o;
        o[QStringLiteral("schema_version")] = 1;
        o[QStringLiteral("file")] = file;
        o[QStringLiteral("file_bytes")] = static_cast<double>(bytes);
        o[QStringLiteral("end")] = QString::fromLatin1(endName(engine.end()));
        o[QStringLiteral("message")] = engine.endMessage();
        o[QStringLiteral("samples")] = static_cast<double>(p.samples);
        o[QStringLiteral("samples_written")] = static_cast<double>(p.samplesWritten);
        o[QStringLiteral("runs")] = static_cast<double>(p.runs);
        o[QStringLiteral("sps")] = sps;
        o[QStringLiteral("duration_s")] = durationS;
        o[QStringLiteral("elapsed_s")] = static_cast<double>(p.elapsedMs) / 1000.0;
        // Mean and maximum are JSON null when there were no restarts, which also keeps the
        // division by zero out.
        o[QStringLiteral("restart_ms_mean")] =
            p.restarts > 0 ? QJsonValue(p.restartTotalMs / static_cast<double>(p.restarts))
                           : QJsonValue(QJsonValue::Null);
        o[QStringLiteral("restart_ms_max")] =
            p.restarts > 0 ? QJsonValue(p.restartMaxMs) : QJsonValue(QJsonValue::Null);
        // This is null unless the ramp was checked and the unit ran in real time; otherwise the
        // loss count would not mean anything.
        o[QStringLiteral("restart_samples_lost")] =
            ramp && lossKnown ? QJsonValue(static_cast<double>(ramp->samplesLostAtRestarts()))
                              : QJsonValue(QJsonValue::Null);
        o[QStringLiteral("ramp_breaks_inside_runs")] =
            ramp ? QJsonValue(static_cast<double>(ramp->breaksInsideRuns()))
                 : QJsonValue(QJsonValue::Null);
        o[QStringLiteral("clipped_records")] = static_cast<double>(p.clippedRecords);
        QJsonArray clipped;
        for (int64_t index : p.firstClipped)
            clipped.append(static_cast<double>(index));
        o[QStringLiteral("first_clipped_samples")] = clipped;
        PrintOut(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
        return;
    }
    QString text = QStringLiteral("%1: %2 samples (%3 s at %4 sps) in %5 runs, %6 bytes\n")
                       .arg(file)
                       .arg(p.samples)
                       .arg(durationS, 0, 'f', 3)
                       .arg(sps, 0, 'g', 10)
                       .arg(p.runs)
                       .arg(bytes);
    if (p.restarts > 0)
        text += QStringLiteral("restarts: %1, %2 ms on average, %3 ms at most\n")
                    .arg(p.restarts)
                    .arg(p.restartTotalMs / static_cast<double>(p.restarts), 0, 'f', 2)
                    .arg(p.restartMaxMs, 0, 'f', 2);
    if (ramp)
        text += QStringLiteral("ramp: %1 breaks inside runs\n").arg(ramp->breaksInsideRuns());
    if (ramp && lossKnown)
        text += QStringLiteral("ramp: %1 samples lost at restarts\n")
                    .arg(ramp->samplesLostAtRestarts());
    // The text names the first entry of firstClipped as the first clipped sample.
    if (p.clippedRecords > 0)
        text += QStringLiteral("clipped records: %1 (first at sample %2)\n")
                    .arg(p.clippedRecords)
                    .arg(p.firstClipped.front());
    PrintOut(text);
}

} // namespace

int RecordCommand(const CliArguments& arguments)
{
    // Only emulated fast runs set the test clock running free and hand it to an emulated driver;
    // all other runs get their driver from CreateFtDriver. The clock is declared before `driver`,
    // so it is destroyed after the driver built on it.
    TestClock freeClock;
    std::unique_ptr<FtDriver> driver;
    if (arguments.unit.emulated && arguments.fast) {
        freeClock.runFree();
        driver = std::make_unique<EmulatedFtDriver>(arguments.unit.signal, freeClock);
    } else {
        driver = CreateFtDriver(arguments.unit);
    }
    return RecordWithDriver(arguments, *driver);
}

int RecordWithDriver(const CliArguments& arguments, FtDriver& driver)
{
    RecordingRequest request;
    if (!unitSettings(arguments, request.unit))
        return kExitFailure;
    request.path = arguments.dataFile;
    // Emulated fast runs wait for the disk instead of ending the recording when the disk falls
    // behind.
    request.waitForDisk = arguments.unit.emulated && arguments.fast;
    const double rate = ExactSampleRate(request.unit.spsSel, request.unit.sinc3);
    // An explicit sample total wins; otherwise the duration times the exact rate is rounded, with
    // a floor of 1. For example, 2.5 s at 31250 sps gives 78125 samples, and a duration that
    // rounds to 0 samples still records 1. The duration must be set whenever the total is not.
    request.sampleLimit =
        arguments.sampleTotal
            ? *arguments.sampleTotal
            : std::max<int64_t>(1, std::llround(*arguments.durationSeconds * rate));

    TADC unit(driver);
    RecordingEngine engine(unit);
    // Only an emulated unit whose selected channel carries a ramp signal gets the RampCheck
    // consumer.
    const bool rampSignal =
        arguments.unit.emulated && arguments.unit.signal.channels[request.unit.ch_sel].ramp;
    RampCheck ramp;
    if (rampSignal)
        engine.addConsumer(&ramp);

    // The flag is cleared and the handlers installed before Start, so a stop left over from
    // earlier cannot end this run, and a signal during the run stops it through the loop.
    g_stopRequested = false;
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signalNumber, onStopSignal);
    QString error;
    if (!engine.Start(request, error)) {
        PrintError(QStringLiteral("korvex-cli: %1\n").arg(error));
        // The unit is closed on this failure path as well as after the loop.
        unit.CloseUnit();
        return kExitFailure;
    }
    ProgressLine progress;
    const bool fast = arguments.unit.emulated && arguments.fast;
    while (engine.recording()) {
        // The flag is checked before each Poll. After Stop the loop ends at once and the summary
        // reports the engine's end state.
        if (g_stopRequested) {
            engine.Stop();
            break;
        }
        const RecordingEngine::PollResult result = engine.Poll();
        progress.show(engine);
        // Only a Waiting result in real-time mode sleeps; any other result, or fast mode, polls
        // again immediately.
        if (result == RecordingEngine::PollResult::Waiting && !fast)
            QThread::msleep(static_cast<unsigned long>(engine.pollIntervalMs()));
    }
    // The progress line is finished before the summary, so the summary does not overwrite it.
    progress.finish();
    unit.CloseUnit();
    // `!fast` is lossKnown: restart losses are counted only when the emulator ran in real time.
    printSummary(engine, rampSignal ? &ramp : nullptr, !fast, arguments.json);
    const RecordingEnd end = engine.end();
    // Completed and Stopped both exit with success. Stopped also writes its message to stderr;
    // every other end writes its message and fails.
    if (end == RecordingEnd::Completed || end == RecordingEnd::Stopped) {
        if (end == RecordingEnd::Stopped)
            PrintError(QStringLiteral("korvex-cli: %1\n").arg(engine.endMessage()));
        return kExitSuccess;
    }
    PrintError(QStringLiteral("korvex-cli: %1\n").arg(engine.endMessage()));
    return kExitFailure;
}

} // namespace korvex
