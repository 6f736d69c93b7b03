// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDriver.h"

#include "unit_link/Tft_FIFO.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

namespace korvex {
namespace {

using test::ScriptedDriver;

// Each test drives a Tft_FIFO over a ScriptedDriver that logs every call as text, queues scripted
// replies and can be told to fail a chosen step.
class FtFifo : public ::testing::Test
{
protected:
    // An open link with the calls of opening forgotten.
    void openLink()
    {
        ASSERT_TRUE(link.Open(4096));
        // Clearing the log leaves each test with only the calls it makes itself.
        driver.calls.clear();
    }

    ScriptedDriver driver;
    Tft_FIFO link{driver};
};

TEST_F(FtFifo, OpenSetsTheTransferSizeAndPurgesOnce)
{
    // A new link waits 500 ms by default and stays closed until Open.
    EXPECT_EQ(link.timeOutSetting(), 500u);
    EXPECT_FALSE(link.isOpen());
    ASSERT_TRUE(link.Open(4096));
    EXPECT_TRUE(link.isOpen());
    // Opening is three calls in order: open device 0, set the USB transfer size 4096, then one
    // purge.
    EXPECT_EQ(driver.calls, QStringList({"open 0", "usb 4096 0", "purge 3"}));
    // Open on an open link touches nothing.
    driver.calls.clear();
    EXPECT_TRUE(link.Open(4096));
    EXPECT_TRUE(driver.calls.isEmpty());
}

TEST_F(FtFifo, AFailedOpeningStepLeavesTheLinkClosed)
{
    struct Case
    {
        const char* name;
        // A pointer to a ScriptedDriver member, so each case fails a different opening step on its
        // own driver.
        FtStatus ScriptedDriver::*status;
        QStringList calls;
    };
    const Case cases[] = {
        {"open", &ScriptedDriver::openStatus, {"open 0"}},
        {"usb parameters", &ScriptedDriver::usbStatus, {"open 0", "usb 4096 0", "close"}},
        {"purge", &ScriptedDriver::purgeStatus, {"open 0", "usb 4096 0", "purge 3", "close"}},
    };
    for (const Case& c : cases) {
        ScriptedDriver failing;
        failing.*c.status = kFtIoError;
        Tft_FIFO failingLink(failing);
        EXPECT_FALSE(failingLink.Open(4096)) << c.name;
        EXPECT_FALSE(failingLink.isOpen()) << c.name;
        // driverStatus keeps the status of the step that failed.
        EXPECT_EQ(failingLink.driverStatus(), kFtIoError) << c.name;
        EXPECT_EQ(failing.calls, c.calls) << c.name;
        EXPECT_FALSE(failing.opened) << c.name;
    }
}

TEST_F(FtFifo, AFailedPurgeClosesAndTheNextOpenStartsAfresh)
{
    openLink();
    driver.purgeStatus = kFtIoError;
    EXPECT_FALSE(link.Purge());
    EXPECT_FALSE(link.isOpen());
    // A failed purge closes the handle at once, so the link is left closed rather than half open.
    EXPECT_EQ(driver.calls, QStringList({"purge 3", "close"}));
    // Closed: everything but Open is refused without touching the driver.
    driver.calls.clear();
    uint32_t count = 99;
    uint8_t bytes[4];
    EXPECT_FALSE(link.SendCommand("?"));
    EXPECT_FALSE(link.Purge());
    EXPECT_FALSE(link.ReadAvailable(bytes, sizeof bytes, count));
    EXPECT_FALSE(link.ReadExact(bytes, 4, count));
    // count keeps its 99: a refused read does not touch its output.
    EXPECT_EQ(count, 99u);
    link.Close();
    EXPECT_TRUE(driver.calls.isEmpty());

    driver.purgeStatus = kFtOk;
    EXPECT_TRUE(link.Open(4096));
    // Reopening repeats the full opening sequence from the start.
    EXPECT_EQ(driver.calls, QStringList({"open 0", "usb 4096 0", "purge 3"}));
}

TEST_F(FtFifo, CloseAndDestructionPurgeThenCloseExactlyOnce)
{
    openLink();
    link.Close();
    link.Close();
    // The second Close finds the link closed and makes no calls.
    EXPECT_EQ(driver.calls, QStringList({"purge 3", "close"}));
    EXPECT_FALSE(link.isOpen());

    ScriptedDriver other;
    {
        Tft_FIFO temporary(other);
        ASSERT_TRUE(temporary.Open(4096));
        other.calls.clear();
    }
    // Leaving the scope runs the destructor, which purges and closes just as Close does.
    EXPECT_EQ(other.calls, QStringList({"purge 3", "close"}));
}

TEST_F(FtFifo, CommandsAreFramedWithOneCarriageReturn)
{
    openLink();
    const char* nineteen = "ABCDEFGHIJKLMNOPQRS";
    EXPECT_TRUE(link.SendCommand(nineteen));
    EXPECT_TRUE(link.SendCommand(""));
    // Nineteen characters plus the CR make 20 bytes; a twentieth character would make 21, and the
    // command is refused before any write.
    EXPECT_FALSE(link.SendCommand("ABCDEFGHIJKLMNOPQRST")); // 20 characters
    EXPECT_FALSE(link.SendCommand(nullptr));
    // Only the two accepted commands reach the driver; the refused ones write nothing.
    ASSERT_EQ(driver.writes.size(), 2);
    EXPECT_EQ(driver.writes[0], QByteArray("ABCDEFGHIJKLMNOPQRS\r"));
    EXPECT_EQ(driver.writes[0].size(), 20);
    EXPECT_EQ(driver.writes[1], QByteArray("\r"));
}

TEST_F(FtFifo, AWriteTheDriverFailsOrTakesOnlyInPartIsFalse)
{
    openLink();
    driver.writeStatus = kFtIoError;
    EXPECT_FALSE(link.SendCommand("?"));
    EXPECT_EQ(link.driverStatus(), kFtIoError);
    driver.writeStatus = kFtOk;
    // The driver now accepts one byte of the three in "S3\r", and a short write counts as a
    // failure.
    driver.writeTakes = 1;
    EXPECT_FALSE(link.SendCommand("S3"));
}

TEST_F(FtFifo, OkWaitAcceptsOnlyOkCrWithinTheTimeOut)
{
    struct Case
    {
        QList<QByteArray> chunks;
        bool ok;
    };
    // The reply may come in pieces over several polls, with empty polls between, and bytes after
    // OK\r do not spoil it. NG, lowercase or reversed text fail, and OK without its CR fails only
    // at the time-out.
    const Case cases[] = {
        {{"OK\r"}, true},
        {{"OK", "\r"}, true},         // split over two polls
        {{"O", "", "K", "\r"}, true}, // with an empty poll between
        {{"OK\rXY"}, true},
        {{"OK"}, false}, // then the time-out
        {{}, false},
        {{"NG\r"}, false},
        {{"ok\r"}, false},
        {{"KO\r"}, false},
    };
    openLink();
    link.SetTimeOut(100);
    for (const Case& c : cases) {
        // Emptying the queue keeps bytes left by the previous case, such as XY, out of the next
        // one.
        driver.queue.clear();
        driver.answer("?\r", c.chunks);
        EXPECT_EQ(link.SendCommandWaitOK("?"), c.ok) << c.chunks.join('|').toStdString();
        // Whether the wait ended on the reply or on the time-out, the flag is down afterwards.
        EXPECT_FALSE(link.hasTimedOut());
    }
}

TEST_F(FtFifo, AWaitEndsAtItsTimeOutWithoutKeepingACoreBusyAndKeepsTheGuiAlive)
{
    openLink();
    link.SetTimeOut(100);
    bool guiEventRan = false;
    // This timer can only fire if the wait runs the Qt event loop, which the check below relies
    // on.
    QTimer::singleShot(10, [&] { guiEventRan = true; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link.SendCommandWaitOK("?"));
    const qint64 elapsed = clock.elapsed();
    // A little under 100 ms is allowed for timer granularity; the upper bound catches a wait that
    // overran.
    EXPECT_GE(elapsed, 95);
    EXPECT_LT(elapsed, 1000);
    EXPECT_TRUE(guiEventRan);
    // About one poll per millisecond, not a busy loop of many thousands; a busy machine may
    // let the process run only a few times within the 100 ms, so the floor is low.
    EXPECT_LE(driver.queuePolls, 2 * elapsed + 10);
    EXPECT_GE(driver.queuePolls, 2);
}

TEST_F(FtFifo, AReplyThatArrivedWhileTheProcessWasNotRunningStillCounts)
{
    // The first poll after the command takes longer than the time-out and finds nothing; the
    // reply is there by the time the time-out is seen.
    openLink();
    link.SetTimeOut(100);
    driver.answer("?\r", {"", "OK\r"});
    // The stall lands on the first poll after the command, which finds only the empty chunk.
    // Success therefore shows that the link polls once more after the time-out is raised.
    driver.stallingPoll = driver.queuePolls + 1;
    driver.stallMs = 150;
    EXPECT_TRUE(link.SendCommandWaitOK("?"));

    // The same must hold when reading a reply line.
    driver.answer("V?\r", {"", "V1.02\r"});
    driver.stallingPoll = driver.queuePolls + 1;
    char reply[24];
    ASSERT_TRUE(link.SendCommandReadLine("V?", reply, sizeof reply));
    EXPECT_STREQ(reply, "V1.02");
}

TEST_F(FtFifo, ReplyLineIsCollectedAcrossPollsAndEndsAtItsCr)
{
    struct Case
    {
        QList<QByteArray> chunks;
        bool ok;
        QByteArray text;
        QByteArray leftQueued;
    };
    // A reply line holds at most 15 characters before its CR. Sixteen bytes without a CR end it
    // with failure, and whatever came after those 16 stays queued, as "QRST\r" does after A to P.
    const Case cases[] = {
        {{"KVX2200M\r"}, true, "KVX2200M", ""},
        {{"KVX", "", "2200M\r"}, true, "KVX2200M", ""},
        {{"ABCDEFGHIJKLMNO\r"}, true, "ABCDEFGHIJKLMNO", ""}, // 15 characters and CR
        {{"\r"}, true, "", ""},
        // 16 bytes without a CR end the line at once; later bytes stay queued.
        {{"ABCDEFGHIJKLMNOPQRST\r"}, false, "", "QRST\r"},
        {{"ABCDEFGH", "IJKLMNOPQR\r"}, false, "", "QR\r"},
        {{"V1.0"}, false, "", ""}, // then the time-out
        {{}, false, "", ""},
    };
    openLink();
    link.SetTimeOut(100);
    for (const Case& c : cases) {
        driver.queue.clear();
        driver.answer("U?\r", c.chunks);
        char reply[24];
        // Filling with '#' shows afterwards exactly which bytes the link wrote.
        std::memset(reply, '#', sizeof reply);
        const QByteArray label = c.chunks.join('|');
        ASSERT_EQ(link.SendCommandReadLine("U?", reply, sizeof reply), c.ok) << label.data();
        if (c.ok) {
            EXPECT_EQ(QByteArray(reply), c.text) << label.data();
        }
        EXPECT_EQ(reply[16], '#') << label.data(); // never more than 16 bytes written
        EXPECT_EQ(driver.queue, c.leftQueued) << label.data();
    }
}

TEST_F(FtFifo, ReplyLineNeverWritesBeyondASmallReplyArea)
{
    openLink();
    link.SetTimeOut(100);
    driver.answer("V?\r", {"V1.02\r"});
    char area[8];
    std::memset(area, '#', sizeof area);
    // With room for 4 bytes, the link takes "V1.0", fails, and writes nothing past the fourth
    // byte, so no terminator fits within the area.
    EXPECT_FALSE(link.SendCommandReadLine("V?", area, 4));
    EXPECT_EQ(QByteArray(area, 4), QByteArray("V1.0"));
    EXPECT_EQ(QByteArray(area + 4, 4), QByteArray("####"));
    // Only the four bytes that fit were taken, so "2\r" remains queued.
    EXPECT_EQ(driver.queue, QByteArray("2\r"));
}

TEST_F(FtFifo, ALineWithoutCrEndsWithoutWaitingForTheTimeOut)
{
    openLink();
    link.SetTimeOut(5000);
    // Sixteen bytes with no CR already exceed a reply line, so the read fails at once instead of
    // waiting the 5000 ms.
    driver.answer("U?\r", {"0123456789ABCDEF"});
    char reply[24];
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link.SendCommandReadLine("U?", reply, sizeof reply));
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST_F(FtFifo, ReadAvailableTakesWhatFitsAndLeavesTheRestInOrder)
{
    openLink();
    driver.queue = "0123456789";
    uint8_t bytes[4];
    uint32_t count = 0;
    ASSERT_TRUE(link.ReadAvailable(bytes, sizeof bytes, count));
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(bytes), 4), QByteArray("0123"));
    // queuedBytes still reports the 10 bytes that the status poll found, not the 6 left after the
    // read.
    EXPECT_EQ(link.queuedBytes(), 10u);
    EXPECT_EQ(driver.queue, QByteArray("456789"));

    driver.queue.clear();
    ASSERT_TRUE(link.ReadAvailable(bytes, sizeof bytes, count));
    // An empty queue is not a failure: the read succeeds with count 0.
    EXPECT_EQ(count, 0u);
    driver.queueStatus = kFtIoError;
    EXPECT_FALSE(link.ReadAvailable(bytes, sizeof bytes, count));
}

TEST_F(FtFifo, ReadExactDeliversExactlyNBytesOrNone)
{
    openLink();
    uint8_t bytes[896];
    uint32_t count = 77;

    driver.queue = QByteArray(500, 'a');
    // With only 500 of 896 bytes waiting, ReadExact takes nothing, reports 0 and still succeeds.
    ASSERT_TRUE(link.ReadExact(bytes, 896, count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(driver.queue.size(), 500);

    driver.queue += QByteArray(396, 'b') + QByteArray(104, 'c');
    // Now 1000 bytes wait: the first 896 (all 500 a and 396 b) are taken, and the 104 c stay
    // queued.
    ASSERT_TRUE(link.ReadExact(bytes, 896, count));
    EXPECT_EQ(count, 896u);
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_EQ(bytes[499], 'a');
    EXPECT_EQ(bytes[500], 'b');
    EXPECT_EQ(bytes[895], 'b');
    EXPECT_EQ(driver.queue, QByteArray(104, 'c'));
}

TEST_F(FtFifo, ReadExactAsksAgainWhenTheDriverHandsOutLessAndFailsWhenItFails)
{
    openLink();
    uint8_t bytes[14];
    uint32_t count = 0;
    driver.maxReadChunk = 5;
    driver.queue = "ABCDEFGHIJKLMNOP";
    // The driver hands out at most five bytes per read, so fourteen bytes take reads of 5, 5 and
    // 4.
    ASSERT_TRUE(link.ReadExact(bytes, 14, count));
    EXPECT_EQ(count, 14u);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(bytes), 14), QByteArray("ABCDEFGHIJKLMN"));

    driver.queue = "ABCDEFGHIJKLMNOP";
    driver.readStatus = kFtIoError;
    count = 5;
    EXPECT_FALSE(link.ReadExact(bytes, 14, count));
    // A failed read sets count to 0, even though it came in as 5.
    EXPECT_EQ(count, 0u);

    driver.readStatus = kFtOk;
    driver.queueStatus = kFtIoError;
    count = 5;
    EXPECT_FALSE(link.ReadExact(bytes, 14, count));
    EXPECT_EQ(count, 5u); // untouched when the queue cannot be asked
}

TEST_F(FtFifo, TimeOutTimerRaisesTheFlagOnlyWhileArmed)
{
    link.SetTimeOut(20);
    EXPECT_EQ(link.timeOutSetting(), 20u);
    link.StartTimeOut();
    QElapsedTimer clock;
    clock.start();
    // The flag is raised by a Qt timer, so the loop must run events; the 2000 ms cap ends it if
    // the timer never fires.
    while (!link.hasTimedOut() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(link.hasTimedOut());
    EXPECT_GE(clock.elapsed(), 19);
    link.StopTimeOut();
    EXPECT_FALSE(link.hasTimedOut());
    // Calling OnTimeOut directly raises the flag even though the timer was stopped.
    link.OnTimeOut();
    EXPECT_TRUE(link.hasTimedOut());
    link.SetTimeOut(100);
    // SetTimeOut lowers the flag as well as storing the new time.
    EXPECT_FALSE(link.hasTimedOut());
}

} // namespace
} // namespace korvex
