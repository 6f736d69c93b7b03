// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AdUnitSettings.h"
#include "core/SampleStream.h"
#include "recording/RecordingDiskWriter.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace korvex {

class TADC;

// What a recording is asked to do.
struct RecordingRequest
{
    QString path; // .flac for FLAC, any other name for WAV
    AdUnitSettings unit;
    int64_t sampleLimit = -1; // -1: until stopped
    // The emulated unit on a free clock holds its records back while nobody reads them, so
    // waiting for the disk loses nothing there; a real unit would overrun, so by default a
    // queue that stays full ends the recording instead.
    bool waitForDisk = false;
};

enum class RecordingEnd
{
    Running,
    Completed,  // the sample count was reached
    Stopped,    // the user's stop
    UnitFailed, // a read error or an unplugged unit
    UnitSilent, // the unit sent nothing for longer than the silence limit
    DiskFailed, // a write failed (full disk, removed medium) or the file could not be finished
    DiskTooSlow // the queue stayed full: the disk did not keep up with the unit
};

struct RecordingProgress
{
    int64_t samples = 0;
    int64_t runs = 0;
    int64_t clippedRecords = 0;
    std::vector<int64_t> firstClipped; // sample indices of the first clipped records
    int64_t restarts = 0;
    double restartTotalMs = 0.0; // time from a run's last record to the next run's first
    double restartMaxMs = 0.0;
    qint64 elapsedMs = 0;
    int64_t samplesWritten = 0;
};

// A long recording: the unit runs in back-to-back runs of kRunSamples samples, each started
// as soon as the last ends, and every sample goes to a FLAC or WAV file through a writer
// thread. Driven like MeasurementRun: Start, then Poll until it answers Ended (or Stop). The
// samples of each poll are also handed, on the polling thread, to the consumers registered
// with it, which never hold up the disk.
class RecordingEngine
{
public:
    enum class PollResult
    {
        NotRecording,
        Waiting,
        Progress,
        Ended,
    };

    static constexpr int32_t kMaxClipPositions = 16;

    explicit RecordingEngine(TADC& unit);
    ~RecordingEngine();

    // Configures the unit, creates the file and starts the first run; false with a reason
    // (nothing is left running and the unit is closed).
    bool Start(const RecordingRequest& request, QString& error);
    PollResult Poll();
    // The user's stop: the samples so far stay in a finished file.
    void Stop();

    // How long the caller may wait before the next poll: the usual interval, shorter as a run
    // nears its end, so that the next run starts soon after and the restart loses little, and
    // short until a new run's first records have come.
    int32_t pollIntervalMs() const;

    bool recording() const { return m_end == RecordingEnd::Running && m_started; }
    RecordingEnd end() const { return m_end; }
    // Why the recording ended, in one line; empty while it runs or after a completed one.
    const QString& endMessage() const { return m_endMessage; }
    const RecordingProgress& progress() const { return m_progress; }
    const SampleStreamFormat& format() const { return m_format; }
    const RecordingRequest& request() const { return m_request; }

    // Consumers receive begin() at the start (or at once when the recording runs), the
    // blocks as they arrive, and end() when it ends. They must outlive the recording or be
    // removed first.
    void addConsumer(SampleConsumer* consumer);
    void removeConsumer(SampleConsumer* consumer);

private:
    bool configureUnit(QString& error);
    bool startRun();
    void takeSamples(const int32_t* codes, int32_t count);
    // Hands the pending block to the writer and the consumers; on failure ends the recording.
    bool flush();
    bool handOn(bool waitForRoom);
    void finish(RecordingEnd end, const QString& message);
    int64_t silenceLimitMs() const;

    TADC& m_unit;
    RecordingRequest m_request;
    SampleStreamFormat m_format;
    RecordingDiskWriter m_writer;
    std::vector<SampleConsumer*> m_consumers;
    RecordingProgress m_progress;
    RecordingEnd m_end = RecordingEnd::Running;
    QString m_endMessage;
    bool m_started = false;

    int64_t m_runRemaining = 0;
    bool m_runJustStarted = false;   // the next block starts a run: not contiguous
    bool m_awaitingRunStart = false; // restart time runs until the first record arrives
    qint64 m_lastRecordNs = 0;
    std::vector<int32_t> m_pending; // codes not yet handed on, at most one writer block
    int32_t m_pendingCount = 0;
    int64_t m_pendingFirst = 0;
    bool m_pendingContiguous = true;
    std::vector<double> m_volts;
    QElapsedTimer m_clock;
    qint64 m_lastFlushMs = 0;
};

} // namespace korvex
