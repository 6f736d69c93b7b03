// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/RecordingFileWriter.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvex {

// Writes a recording's samples to its file on a thread of its own, through a bounded queue of
// blocks allocated once at the start: a slow disk never holds up the one who takes the samples
// from the unit, and memory stays the same however long the recording runs.
class RecordingDiskWriter
{
public:
    static constexpr int32_t kBlockSamples = 8192;
    // 8 MiB of codes: over four minutes at the fastest rate when blocks are full, and never
    // under 50 seconds with the engine's smallest blocks.
    static constexpr int32_t kQueueBlocks = 256;

    RecordingDiskWriter() = default;
    ~RecordingDiskWriter();
    RecordingDiskWriter(const RecordingDiskWriter&) = delete;
    RecordingDiskWriter& operator=(const RecordingDiskWriter&) = delete;

    // Creates the file and starts the thread; false with a reason when the file cannot be
    // created.
    bool start(const QString& path, const RecordingMetadata& metadata, std::string& error);

    // Queues a copy of up to kBlockSamples codes. With `waitForRoom` a full queue is waited
    // on; without it a full queue answers false at once. False too once writing has failed.
    bool push(const int32_t* codes, int32_t count, bool waitForRoom);

    // True once a write failed (a full disk, a removed medium); the reason stays.
    bool failed() const { return m_failed.load(); }
    std::string failure() const;
    bool queueFull() const;

    int64_t samplesWritten() const { return m_written.load(); }

    // Writes what is queued, stops the thread and finishes the file. False with a reason when
    // a write or the finishing failed; the file is readable either way.
    bool finish(std::string& error);

private:
    void run();

    RecordingFileWriter m_file;
    std::vector<std::vector<int32_t>> m_blocks;
    std::vector<int32_t> m_counts;
    std::vector<int32_t> m_free;
    std::vector<int32_t> m_ring; // filled block numbers, oldest at m_head
    size_t m_head = 0;
    size_t m_filled = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_roomReady;
    bool m_stopping = false;
    std::atomic<bool> m_failed{false};
    std::string m_failure;
    std::atomic<int64_t> m_written{0};
    std::thread m_thread;
};

} // namespace korvex
