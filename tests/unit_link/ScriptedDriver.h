// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "unit_link/FtDriver.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QThread>

#include <cstdint>
#include <deque>

namespace korvex::test {

// A driver whose unit is a script: it records every call and written frame, answers a
// written frame with the chunks scripted for it, and lets one chunk arrive per queue poll,
// so replies can be split across polls. Any call can be made to fail.
class ScriptedDriver : public FtDriver
{
public:
    // Each poll of the queue status moves the next pending chunk into the receive queue.
    void answer(const QByteArray& frame, const QList<QByteArray>& chunks)
    {
        m_answers[frame] = chunks;
    }
    void arrive(const QByteArray& chunk) { pending.push_back(chunk); }

    FtStatus open(int32_t deviceNumber) override
    {
        calls << QStringLiteral("open %1").arg(deviceNumber);
        if (openStatus == kFtOk)
            opened = true;
        return openStatus;
    }
    FtStatus setUsbParameters(uint32_t in, uint32_t out) override
    {
        calls << QStringLiteral("usb %1 %2").arg(in).arg(out);
        return usbStatus;
    }
    FtStatus purge(uint32_t mask) override
    {
        calls << QStringLiteral("purge %1").arg(mask);
        if (purgeStatus == kFtOk && (mask & kFtPurgeRx) != 0)
            queue.clear();
        return purgeStatus;
    }
    FtStatus getQueueStatus(uint32_t& rxBytes) override
    {
        ++queuePolls;
        if (queuePolls == stallingPoll)
            QThread::msleep(stallMs); // as when the process is not scheduled for a while
        if (queueStatus != kFtOk)
            return queueStatus;
        if (!pending.empty()) {
            queue += pending.front();
            pending.pop_front();
        }
        rxBytes = static_cast<uint32_t>(queue.size());
        return kFtOk;
    }
    FtStatus read(uint8_t* destination, uint32_t count, uint32_t& bytesRead) override
    {
        calls << QStringLiteral("read %1").arg(count);
        bytesRead = 0;
        if (readStatus != kFtOk)
            return readStatus;
        const auto n = static_cast<qsizetype>(
            std::min({count, maxReadChunk, static_cast<uint32_t>(queue.size())}));
        std::copy_n(queue.constData(), n, destination);
        queue.remove(0, n);
        bytesRead = static_cast<uint32_t>(n);
        return kFtOk;
    }
    FtStatus write(const uint8_t* bytes, uint32_t count, uint32_t& bytesWritten) override
    {
        const QByteArray frame(reinterpret_cast<const char*>(bytes), static_cast<int>(count));
        calls << QStringLiteral("write ") +
                     QString::fromLatin1(frame).replace(QLatin1Char(0x0D), QStringLiteral("<CR>"));
        writes << frame;
        bytesWritten = writeTakes < count ? writeTakes : count;
        if (writeStatus == kFtOk)
            for (const QByteArray& chunk : m_answers.value(frame))
                pending.push_back(chunk);
        return writeStatus;
    }
    FtStatus close() override
    {
        calls << QStringLiteral("close");
        opened = false;
        return kFtOk;
    }

    QStringList calls;
    QList<QByteArray> writes;
    QByteArray queue;
    std::deque<QByteArray> pending;
    int queuePolls = 0;
    bool opened = false;

    FtStatus openStatus = kFtOk;
    FtStatus usbStatus = kFtOk;
    FtStatus purgeStatus = kFtOk;
    FtStatus queueStatus = kFtOk;
    FtStatus readStatus = kFtOk;
    FtStatus writeStatus = kFtOk;
    uint32_t maxReadChunk = UINT32_MAX; // hand out at most this many bytes per read
    uint32_t writeTakes = UINT32_MAX;   // the driver takes at most this many bytes per write
    int stallingPoll = -1;              // this queue poll (counted from 1) takes stallMs
    unsigned long stallMs = 0;

private:
    QMap<QByteArray, QList<QByteArray>> m_answers;
};

} // namespace korvex::test
