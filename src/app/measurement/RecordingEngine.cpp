// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/RecordingEngine.h"

#include "app/measurement/DataSetOperations.h"
#include "core/MeasureData.h"
#include "core/ProgramVersion.h"
#include "recording/ExactRate.h"
#include "recording/RecordingMetadata.h"
#include "recording/SampleBlocks.h"
#include "unit_link/TADC.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

// Blocks are handed on when full, at the end of a run, and otherwise at least this often, so
// that live analyses see slow rates move and the writer's queue never fills with tiny blocks.
constexpr qint64 kFlushIntervalMs = 200;
// Reads per poll at most: a poll never keeps the window's thread for long.
constexpr int32_t kMaxReadsPerPoll = 64;

// Shared by Poll, flush and finish, so every disk failure ends with the same text and the writer's
// own reason appended.
QString diskFailureMessage(const std::string& reason)
{
    return QStringLiteral("ファイルへの書き込みに失敗しました: %1")
        .arg(QString::fromStdString(reason));
}

// A code at or below 0, or at or above kMaxCode, is taken as a record at an end of the converter's
// range.
bool isClipped(int32_t code)
{
    return code <= 0 || code >= kMaxCode;
}

} // namespace

// Both buffers hold exactly one writer block; Poll never reads more than the room left in
// m_pending, so the pending codes and their volts always fit.
RecordingEngine::RecordingEngine(TADC& unit)
    : m_unit(unit), m_pending(RecordingDiskWriter::kBlockSamples),
      m_volts(RecordingDiskWriter::kBlockSamples)
{
}

// Ends a recording still running, so the unit is stopped and the file finished before the writer
// goes away.
RecordingEngine::~RecordingEngine()
{
    if (recording())
        Stop();
}

// Each step needs the previous one: open, check, then filter and rate, then the unit's name must
// match TADC::UnitName(). The first failure sets `error` and returns false; the caller closes the
// unit.
bool RecordingEngine::configureUnit(QString& error)
{
    if (!m_unit.OpenUnit()) {
        error = QStringLiteral("計測ユニットが見つかりません");
        return false;
    }
    if (!m_unit.CheckUnit()) {
        error = QStringLiteral("計測ユニットが応答しません");
        return false;
    }
    const AdUnitSettings& unit = m_request.unit;
    TADC::ReplyText model = {};
    const bool filterSet = unit.sinc3 ? m_unit.SetFilterSinc3() : m_unit.SetFilterSinc5();
    if (!filterSet || !m_unit.SetRate(unit.spsSel) || !m_unit.QueryUnitName(model) ||
        QString::fromLatin1(model) != TADC::UnitName()) {
        error = QStringLiteral("計測ユニットが設定を受け付けません");
        return false;
    }
    return true;
}

bool RecordingEngine::Start(const RecordingRequest& request, QString& error)
{
    // A second Start while running is refused before any state is touched, so the running
    // recording is left as it is.
    if (recording()) {
        error = QStringLiteral("記録中です");
        return false;
    }
    // State is reset before the request is checked, so a refused request leaves end() Running with
    // m_started false, and recording() answers false.
    m_request = request;
    m_progress = RecordingProgress{};
    m_end = RecordingEnd::Running;
    m_endMessage.clear();
    m_pendingCount = 0;
    m_pendingFirst = 0;
    m_started = false;
    // A zero sample limit is refused; a negative one means until stopped.
    if (request.unit.spsSel < 0 || request.unit.spsSel > kFastestRateIndex ||
        (request.unit.ch_sel != 0 && request.unit.ch_sel != 1) || request.sampleLimit == 0) {
        error = QStringLiteral("記録の設定が正しくありません");
        return false;
    }

    m_format = SampleStreamFormat{};
    m_format.sampleRateHz = ExactSampleRate(request.unit.spsSel, request.unit.sinc3);
    m_format.voltsPerCode = kConverterVoltsPerCode;
    m_format.spsSel = request.unit.spsSel;
    m_format.sinc3 = request.unit.sinc3;
    m_format.channel = request.unit.ch_sel;
    m_format.converterCodes = true;

    // Closing here keeps the promise that a failed Start leaves the unit closed.
    if (!configureUnit(error)) {
        m_unit.CloseUnit();
        return false;
    }
    RecordingMetadata metadata;
    metadata.sampleRateHz = m_format.sampleRateHz;
    metadata.spsSel = request.unit.spsSel;
    metadata.sinc3 = request.unit.sinc3;
    metadata.channel = request.unit.ch_sel;
    metadata.voltsPerCode = kConverterVoltsPerCode;
    metadata.startDateTime = QDateTime::currentDateTime()
                                 .toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                                 .toString(Qt::ISODate)
                                 .toStdString();
    metadata.runSamples = kRunSamples;
    metadata.program =
        QStringLiteral("%1 %2")
            .arg(QString::fromLatin1(kProductName), ProductVersion())
            .toStdString();
    std::string fileError;
    if (!m_writer.start(request.path, metadata, fileError)) {
        error = QStringLiteral("記録ファイルを作成できません: %1")
                    .arg(QString::fromStdString(fileError));
        m_unit.CloseUnit();
        return false;
    }

    // The clock starts only once the file exists. Consumers get begin() before the first run, so
    // they know the format before any block arrives.
    m_clock.start();
    m_lastFlushMs = 0;
    m_started = true;
    for (SampleConsumer* consumer : m_consumers)
        consumer->begin(m_format);
    // If the first run cannot start, finish has already stopped the unit, finished the file and
    // sent end() to the consumers; its message becomes the error.
    if (!startRun()) {
        error = m_endMessage;
        return false;
    }
    return true;
}

// Run length is the smaller of kRunSamples and what the limit leaves. With a limit L and S samples
// taken, the run asks for min(kRunSamples, L − S); an unlimited recording always asks for
// kRunSamples.
bool RecordingEngine::startRun()
{
    const int64_t left =
        m_request.sampleLimit < 0 ? kRunSamples : m_request.sampleLimit - m_progress.samples;
    m_runRemaining = std::min<int64_t>(kRunSamples, left);
    if (!m_unit.StartSampling(m_request.unit.ch_sel, static_cast<int32_t>(m_runRemaining))) {
        finish(RecordingEnd::UnitFailed,
               QStringLiteral("計測ユニットに開始コマンドを送れませんでした"));
        return false;
    }
    ++m_progress.runs;
    m_runJustStarted = true;
    // Restart time is measured only from the second run on, since the first run has no earlier
    // record to time from.
    m_awaitingRunStart = m_progress.runs > 1;
    return true;
}

RecordingEngine::PollResult RecordingEngine::Poll()
{
    if (!recording())
        return PollResult::NotRecording;
    // A writer that failed in the background ends the recording before any more samples are read.
    if (m_writer.failed()) {
        finish(RecordingEnd::DiskFailed, diskFailureMessage(m_writer.failure()));
        return PollResult::Ended;
    }
    const int32_t perRead = RecordsPerPoll(m_request.unit.spsSel);
    int64_t taken = 0;
    for (int32_t read = 0; read < kMaxReadsPerPoll && recording(); ++read) {
        // Each read asks for the least of the per-poll rate, the run's remainder and the room in
        // the block. With 500, 200 and 1000, it asks for 200, so a read never crosses a run end or
        // overfills the block.
        const auto want = static_cast<int32_t>(std::min<int64_t>(
            {perRead, m_runRemaining, RecordingDiskWriter::kBlockSamples - m_pendingCount}));
        int32_t count = 0;
        if (!m_unit.ReadSamples(m_pending.data() + m_pendingCount, count, want)) {
            finish(RecordingEnd::UnitFailed,
                   QStringLiteral("計測ユニットからの読み込みに失敗しました (ユニットが外されたか、"
                                  "データが壊れています)"));
            return PollResult::Ended;
        }
        // No records waiting: stop reading this poll instead of spinning.
        if (count == 0)
            break;
        taken += count;
        takeSamples(m_pending.data() + m_pendingCount, count);
        // A full block is handed on at once so the next read has room.
        if (m_pendingCount == RecordingDiskWriter::kBlockSamples && !flush())
            return PollResult::Ended;
        if (m_runRemaining == 0) {
            // Flushing at a run's end keeps each block inside one run, so a block's contiguity
            // flag is true for all of it.
            if (!flush())
                return PollResult::Ended;
            if (m_request.sampleLimit >= 0 && m_progress.samples >= m_request.sampleLimit) {
                finish(RecordingEnd::Completed, QString());
                return PollResult::Ended;
            }
            if (!startRun())
                return PollResult::Ended;
        }
    }
    m_progress.elapsedMs = m_clock.elapsed();
    m_progress.samplesWritten = m_writer.samplesWritten();
    // Pending codes are also handed on once kFlushIntervalMs has passed since the last hand-on,
    // even if the block is far from full.
    if (m_pendingCount > 0 && m_progress.elapsedMs - m_lastFlushMs >= kFlushIntervalMs && !flush())
        return PollResult::Ended;
    if (taken > 0)
        return PollResult::Progress;
    // Silence is only judged on a poll that took nothing. It is measured in milliseconds from the
    // last record received.
    if (m_clock.nsecsElapsed() / 1000000 - m_lastRecordNs / 1000000 > silenceLimitMs()) {
        finish(RecordingEnd::UnitSilent,
               QStringLiteral("計測ユニットから %1 秒間データが届きません")
                   .arg(silenceLimitMs() / 1000));
        return PollResult::Ended;
    }
    return PollResult::Waiting;
}

// The first records after a restart close the gap timed since the previous run's last record. For
// example, a previous record at 1.000 s and these at 1.035 s add 35 ms to the total and possibly
// to the maximum.
void RecordingEngine::takeSamples(const int32_t* codes, int32_t count)
{
    const qint64 now = m_clock.nsecsElapsed();
    if (m_awaitingRunStart) {
        const double restartMs = static_cast<double>(now - m_lastRecordNs) / 1e6;
        ++m_progress.restarts;
        m_progress.restartTotalMs += restartMs;
        m_progress.restartMaxMs = std::max(m_progress.restartMaxMs, restartMs);
        m_awaitingRunStart = false;
    }
    m_lastRecordNs = now;
    // A new block takes its first index from the sample count. It is marked contiguous unless it
    // opens a run after the first run.
    if (m_pendingCount == 0) {
        m_pendingFirst = m_progress.samples;
        m_pendingContiguous = !m_runJustStarted || m_progress.runs == 1;
        m_runJustStarted = false;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (!isClipped(codes[i]))
            continue;
        // Only the first kMaxClipPositions clipped indices are kept, but every clipped record is
        // counted.
        if (m_progress.clippedRecords < kMaxClipPositions)
            m_progress.firstClipped.push_back(m_progress.samples + i);
        ++m_progress.clippedRecords;
    }
    m_pendingCount += count;
    m_runRemaining -= count;
    m_progress.samples += count;
}

// When the writer refuses the block, a writer failure is reported as such. Otherwise the queue
// stayed full, and the message names m_pendingFirst, the first sample not saved.
bool RecordingEngine::flush()
{
    if (handOn(m_request.waitForDisk))
        return true;
    if (m_writer.failed())
        finish(RecordingEnd::DiskFailed, diskFailureMessage(m_writer.failure()));
    else
        finish(RecordingEnd::DiskTooSlow,
               QStringLiteral("ディスクへの書き込みが間に合いません: 記録を終了しました "
                              "(%1 サンプル目以降は保存されていません)")
                   .arg(m_pendingFirst));
    return false;
}

// The flush time is reset even when nothing is pending, so the interval restarts. Volts are
// converted only if someone listens. The block points into the engine's own buffers, which the
// next read overwrites.
bool RecordingEngine::handOn(bool waitForRoom)
{
    m_lastFlushMs = m_clock.elapsed();
    if (m_pendingCount == 0)
        return true;
    const int32_t count = m_pendingCount;
    if (!m_writer.push(m_pending.data(), count, waitForRoom))
        return false;
    m_pendingCount = 0;
    if (!m_consumers.empty()) {
        CodesToVolts(m_pending.data(), count, m_format.voltsPerCode, m_volts.data());
        SampleBlock block;
        block.firstIndex = m_pendingFirst;
        block.codes = m_pending.data();
        block.volts = m_volts.data();
        block.count = count;
        block.contiguousWithPrevious = m_pendingContiguous;
        for (SampleConsumer* consumer : m_consumers)
            consumer->consume(block);
    }
    return true;
}

void RecordingEngine::Stop()
{
    if (recording())
        finish(RecordingEnd::Stopped, QStringLiteral("記録を停止しました"));
}

// m_end is set first so recording() is false from here on. The unit is closed if it will not stop.
// Pending codes are written unless the disk is the reason for ending. A failure to finish the file
// overrides any other end except an earlier DiskFailed. Consumers get end() after the last block.
void RecordingEngine::finish(RecordingEnd end, const QString& message)
{
    m_end = end;
    m_endMessage = message;
    if (!m_unit.StopSampling())
        m_unit.CloseUnit();
    // What was taken before a read problem or a stop is still written, waiting for the disk
    // if it must: only a failed write loses the samples it could not write.
    if (end != RecordingEnd::DiskFailed && end != RecordingEnd::DiskTooSlow)
        handOn(true);
    m_pendingCount = 0;
    std::string error;
    if (!m_writer.finish(error) && end != RecordingEnd::DiskFailed) {
        m_end = RecordingEnd::DiskFailed;
        m_endMessage = diskFailureMessage(error);
    }
    m_progress.elapsedMs = m_clock.elapsed();
    m_progress.samplesWritten = m_writer.samplesWritten();
    for (SampleConsumer* consumer : m_consumers)
        consumer->end();
}

// Null and already registered consumers are ignored. A consumer added mid-recording gets begin()
// at once, but no earlier blocks.
void RecordingEngine::addConsumer(SampleConsumer* consumer)
{
    if (!consumer ||
        std::find(m_consumers.begin(), m_consumers.end(), consumer) != m_consumers.end())
        return;
    m_consumers.push_back(consumer);
    if (recording())
        consumer->begin(m_format);
}

// Removal sends no end(); the consumer is simply no longer called.
void RecordingEngine::removeConsumer(SampleConsumer* consumer)
{
    m_consumers.erase(std::remove(m_consumers.begin(), m_consumers.end(), consumer),
                      m_consumers.end());
}

// With no restart pending, the interval is the time left in the run, clamped to 1–20 ms. For
// example, 100 samples at 10 000 Hz is 10 ms. The 1e-3 floor guards the division when no rate is
// set.
int32_t RecordingEngine::pollIntervalMs() const
{
    constexpr double kUsualMs = 20.0;
    // A new run's first records are watched for closely, so that the restart time measured
    // is the unit's, not the wait between polls.
    if (m_awaitingRunStart)
        return 1;
    const double untilRunEndMs =
        static_cast<double>(m_runRemaining) * 1000.0 / std::max(m_format.sampleRateHz, 1e-3);
    return static_cast<int32_t>(std::clamp(untilRunEndMs, 1.0, kUsualMs));
}

// The limit is ten times RatePeriod for the chosen rate, rounded up, but never under 2000. A
// period of 500 would give 5000.
int64_t RecordingEngine::silenceLimitMs() const
{
    // Ten sample periods, at least two seconds, as for a measurement, plus the restart.
    constexpr int64_t kAtLeastMs = 2000;
    const double tenPeriods =
        10.0 * static_cast<double>(TADC::RatePeriod(m_request.unit.spsSel, m_request.unit.sinc3));
    return std::max(kAtLeastMs, static_cast<int64_t>(std::ceil(tenPeriods)));
}

} // namespace korvex
