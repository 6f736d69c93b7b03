// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RecordingDiskWriter.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace korvex {

// Joins the writer thread and closes the file through finish, so a writer dropped without finish
// still drains its queue. Any reason for failure is dropped here, and finish returns at once when
// no thread runs.
RecordingDiskWriter::~RecordingDiskWriter()
{
    std::string ignored;
    finish(ignored);
}

bool RecordingDiskWriter::start(const QString& path, const RecordingMetadata& metadata,
                                std::string& error)
{
    // The file is opened first: when it cannot be created, no buffers are allocated and no thread
    // starts.
    if (!m_file.open(path, metadata, error))
        return false;
    // Every block is allocated here, once: 256 × 8192 codes. After this, push and run only move
    // block numbers between m_free and m_ring.
    m_blocks.assign(kQueueBlocks, std::vector<int32_t>(kBlockSamples));
    m_counts.assign(kQueueBlocks, 0);
    m_ring.assign(kQueueBlocks, 0);
    m_free.clear();
    // The free list is filled in descending order so that back() hands out block 0 first, then 1,
    // 2 and so on.
    for (int32_t block = kQueueBlocks - 1; block >= 0; --block)
        m_free.push_back(block);
    m_head = 0;
    m_filled = 0;
    m_stopping = false;
    m_failed = false;
    m_failure.clear();
    m_written = 0;
    // The thread starts only after all shared state is reset, because run reads that state as soon
    // as it takes the mutex.
    m_thread = std::thread(&RecordingDiskWriter::run, this);
    return true;
}

bool RecordingDiskWriter::push(const int32_t* codes, int32_t count, bool waitForRoom)
{
    // The clamp keeps memcpy inside one block. A negative count queues an empty block.
    count = std::clamp(count, 0, kBlockSamples);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (waitForRoom)
        m_roomReady.wait(lock, [this] { return !m_free.empty() || m_failed; });
    // A push before start or after finish finds no joinable thread and is refused.
    if (m_failed || m_free.empty() || !m_thread.joinable())
        return false;
    const int32_t block = m_free.back();
    m_free.pop_back();
    std::memcpy(m_blocks[static_cast<size_t>(block)].data(), codes,
                static_cast<size_t>(count) * sizeof(int32_t));
    m_counts[static_cast<size_t>(block)] = count;
    // The ring has one slot per block, and at most kQueueBlocks blocks can be out of the free
    // list, so head + filled never laps an unread slot.
    m_ring[(m_head + m_filled) % m_ring.size()] = block;
    ++m_filled;
    m_workReady.notify_one();
    return true;
}

std::string RecordingDiskWriter::failure() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failure;
}

bool RecordingDiskWriter::queueFull() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_free.empty();
}

void RecordingDiskWriter::run()
{
    // A WAV header is brought up to date every second, so that a recording cut short by a
    // crash still announces nearly all it holds.
    constexpr auto kHeaderInterval = std::chrono::seconds(1);
    auto lastHeader = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // A stop request does not drop queued work: the thread returns only once m_filled is 0, so
        // every queued block is written first.
        m_workReady.wait(lock, [this] { return m_filled > 0 || m_stopping; });
        if (m_filled == 0)
            return;
        const int32_t block = m_ring[m_head];
        // The mutex is released during the disk write so that push can keep queueing. The block at
        // m_ring[m_head] stays with this thread until it goes back to the free list.
        lock.unlock();
        std::string error;
        // Once writing has failed, the remaining blocks are passed over without writing. They are
        // still returned to the free list, so a waiting push wakes and finish's join completes.
        const bool written =
            m_failed.load() || m_file.write(m_blocks[static_cast<size_t>(block)].data(),
                                            m_counts[static_cast<size_t>(block)], error);
        m_written = m_file.samplesWritten();
        const auto now = std::chrono::steady_clock::now();
        // The header is updated at most once per second, and only after a block is handled, so an
        // idle queue never touches the file.
        if (now - lastHeader >= kHeaderInterval) {
            m_file.updateHeader();
            lastHeader = now;
        }
        lock.lock();
        // Only the first failure's reason is kept.
        if (!written && !m_failed) {
            m_failure = error;
            m_failed = true;
        }
        m_head = (m_head + 1) % m_ring.size();
        --m_filled;
        m_free.push_back(block);
        m_roomReady.notify_all();
    }
}

bool RecordingDiskWriter::finish(std::string& error)
{
    if (!m_thread.joinable())
        return true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_stopping is set under the mutex so that run's wait predicate cannot miss it.
        m_stopping = true;
    }
    m_workReady.notify_one();
    m_thread.join();
    std::string closeError;
    const bool closed = m_file.close(closeError);
    m_written = m_file.samplesWritten();
    // A write failure is reported in preference to a close failure.
    if (m_failed) {
        error = m_failure;
        return false;
    }
    if (!closed) {
        error = closeError;
        return false;
    }
    return true;
}

} // namespace korvex
