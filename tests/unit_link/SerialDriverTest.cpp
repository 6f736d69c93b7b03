// SPDX-License-Identifier: GPL-3.0-or-later
// The serial-port backend: against the emulated unit's engine on a pseudo-terminal, so the
// real code path runs without hardware, and against this machine's missing FTDI device.
#include "PtyUnitServer.h"
#include "UnitSequence.h"

#include "unit_link/SerialFtDriver.h"
#include "unit_link/TADC.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace korvex {
namespace {

using test::PtyUnitServer;

// The test runs only where no FTDI port is found. Each driver call then fails, and TADC built on
// the driver reports the failure instead of opening. CloseUnit is still called on the link that
// never opened.
TEST(SerialDriver, NoFtdiDeviceMeansNotFoundCleanly)
{
    if (!SerialFtDriver::FindFtdiPort(0).isEmpty())
        GTEST_SKIP() << "an FTDI device is attached to this machine";
    SerialFtDriver driver;
    EXPECT_EQ(driver.open(0), kFtDeviceNotFound);
    uint32_t value = 0;
    EXPECT_NE(driver.getQueueStatus(value), kFtOk);
    EXPECT_NE(driver.close(), kFtOk);

    TADC adc(driver);
    EXPECT_FALSE(adc.OpenUnit());
    EXPECT_FALSE(adc.isOpen());
    EXPECT_NE(adc.driverStatus(), kFtOk);
    adc.CloseUnit();
}

// The unit's FIFO bridge is device 0 even when an FTDI serial cable or probe has a lower
// port name; without a bridge the first FTDI port is, as before; other vendors never are.
TEST(SerialDriver, TheFifoBridgeComesBeforeOtherFtdiPorts)
{
    // Each candidate carries a name, a path, vendor and product ids and a description. The cable
    // and the bridge share their ids and differ only in description, so only the description can
    // set the bridge apart.
    const SerialPortCandidate cable{"ttyUSB0", "/dev/ttyUSB0", 0x0403, 0x6001, "FT232R USB UART"};
    const SerialPortCandidate probe{"ttyUSB1", "/dev/ttyUSB1", 0x0403, 0x6010, "Dual RS232-HS"};
    const SerialPortCandidate bridge{"ttyUSB2", "/dev/ttyUSB2", 0x0403, 0x6001, "FT245R USB FIFO"};
    const SerialPortCandidate other{"ttyACM0", "/dev/ttyACM0", 0x2341, 0x0043, "Arduino Uno"};
    const SerialPortCandidate builtIn{"ttyS0", "/dev/ttyS0", -1, -1, ""};

    // The bridge is index 0 although it is fourth in the list. Indexes 1 and 2 then go to the
    // other FTDI ports.
    EXPECT_EQ(SerialFtDriver::ChooseFtdiPort({other, cable, probe, bridge, builtIn}, 0),
              "/dev/ttyUSB2");
    EXPECT_EQ(SerialFtDriver::ChooseFtdiPort({other, cable, probe, bridge, builtIn}, 1),
              "/dev/ttyUSB0");
    EXPECT_EQ(SerialFtDriver::ChooseFtdiPort({other, cable, probe, bridge, builtIn}, 2),
              "/dev/ttyUSB1");
    // Only three FTDI ports exist, so index 3 finds none. The other vendor's port and the built-in
    // one are never counted.
    EXPECT_EQ(SerialFtDriver::ChooseFtdiPort({other, cable, probe, bridge, builtIn}, 3), "");
    // Without a bridge, index 0 is ttyUSB0 even though the probe is listed before it. The order
    // therefore comes from the ports, not from the list.
    EXPECT_EQ(SerialFtDriver::ChooseFtdiPort({probe, cable, other}, 0), "/dev/ttyUSB0");
    EXPECT_EQ(SerialFtDriver::ChooseFtdiPort({other, builtIn}, 0), "");
    // A negative index gives an empty path even when a bridge is present.
    EXPECT_EQ(SerialFtDriver::ChooseFtdiPort({bridge}, -1), "");
}

TEST(SerialDriver, AMissingPortFailsToOpen)
{
    // A path that does not exist fails in open, and OpenUnit built on it fails too.
    SerialFtDriver driver(QStringLiteral("/dev/korvex-no-such-port"));
    EXPECT_NE(driver.open(0), kFtOk);
    TADC adc(driver);
    EXPECT_FALSE(adc.OpenUnit());
}

// Each test gets its own served pseudo-terminal. start() must succeed before portName() is read,
// because the driver is built on that path.
class SerialOverPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        driver = std::make_unique<SerialFtDriver>(server.portName());
    }

    // Lets the unit run for a while without the link reading anything.
    void serveFor(int milliseconds)
    {
        // Serving every millisecond passes the unit's output into the pseudo-terminal while
        // nothing reads the port, so bytes pile up on the slave side.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            server.serve();
            QThread::msleep(1);
        }
    }

    PtyUnitServer server;
    std::unique_ptr<SerialFtDriver> driver;
};

TEST_F(SerialOverPty, QueueStatusIsCurrentWithoutAnEventLoop)
{
    ASSERT_EQ(driver->open(0), kFtOk);
    // A second open on a driver that is already open fails.
    EXPECT_NE(driver->open(0), kFtOk);
    EXPECT_EQ(driver->setUsbParameters(4096, 0), kFtOk);
    // This is the unit-name query. Its reply "KVX2200M\r" is 9 bytes, which the loop below waits
    // for.
    const uint8_t command[] = {'U', '?', '\r'};
    uint32_t count = 0;
    ASSERT_EQ(driver->write(command, sizeof command, count), kFtOk);
    EXPECT_EQ(count, 3u);
    uint32_t queued = 0;
    // No event loop runs here, so serve() is called by hand. Up to 500 rounds of 1 ms give the
    // unit about half a second, and each getQueueStatus must already count the bytes that have
    // arrived.
    for (int i = 0; i < 500 && queued < 9; ++i) {
        server.serve();
        QThread::msleep(1);
        ASSERT_EQ(driver->getQueueStatus(queued), kFtOk);
    }
    ASSERT_EQ(queued, 9u);
    uint8_t reply[16] = {};
    // Reading 4 of the 9 bytes must leave the queue count at 5 at once.
    ASSERT_EQ(driver->read(reply, 4, count), kFtOk);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(reply), 4), QByteArray("KVX2"));
    ASSERT_EQ(driver->getQueueStatus(queued), kFtOk);
    EXPECT_EQ(queued, 5u);
    ASSERT_EQ(driver->read(reply, 5, count), kFtOk);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(reply), 5), QByteArray("200M\r"));
    EXPECT_EQ(driver->close(), kFtOk);
}

TEST_F(SerialOverPty, TheConfigurationSequenceAndAStreamRunOverThePort)
{
    TADC adc(*driver);
    // Rate index 14 with the sinc3 filter, on channel 1.
    const AdUnitSettings settings{14, true, 1}; // 10417 per second, CH1
    constexpr int32_t kCount = 4096;
    QString failedStep;
    ASSERT_TRUE(test::configure(adc, settings, kCount, failedStep)) << failedStep.toStdString();
    // One extra slot, preset to -1, must stay untouched, which shows readStream delivers no more
    // than kCount codes.
    std::vector<int32_t> codes(kCount + 1, -1);
    bool failed = false;
    EXPECT_EQ(
        test::readStream(adc, codes.data(), kCount, test::recordsPerPoll(settings.spsSel), failed),
        kCount);
    EXPECT_FALSE(failed);
    const auto expected = test::emulatorCodes(1, 14, true, kCount);
    // The stream must equal, sample for sample, what an independent generator gives for channel 1,
    // rate 14 with sinc3.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), codes.begin()));
    EXPECT_EQ(codes[kCount], -1);
    EXPECT_TRUE(adc.StopSampling());
    adc.CloseUnit();
    EXPECT_FALSE(adc.isOpen());
}

TEST_F(SerialOverPty, ThePurgeBeforeACommandDropsWhatAStoppedStreamLeftQueued)
{
    TADC adc(*driver);
    QString failedStep;
    // The default settings with a count of 262144, far more than the 2048 read, so the unit is
    // still streaming when it is stopped.
    ASSERT_TRUE(test::configure(adc, AdUnitSettings{}, 262144, failedStep))
        << failedStep.toStdString();
    std::vector<int32_t> codes(2048);
    bool failed = false;
    EXPECT_EQ(test::readStream(adc, codes.data(), 2048, 128, failed), 2048);
    // Records keep arriving unread for 20 ms before the stop and for 50 ms after it, so stale
    // bytes stay queued at the port.
    serveFor(20); // records pile up unread
    ASSERT_TRUE(adc.StopSampling());
    serveFor(50);
    uint32_t queued = 0;
    ASSERT_EQ(driver->getQueueStatus(queued), kFtOk);
    // Stale bytes are confirmed queued before the command. CheckUnit's purge must drop them, or
    // its reply would be read among old records.
    EXPECT_GT(queued, 0u);
    EXPECT_TRUE(adc.CheckUnit());
    TADC::ReplyText version = {};
    EXPECT_TRUE(adc.QueryVersion(version));
    EXPECT_STREQ(version, "V1.02");
}

TEST_F(SerialOverPty, APurgeWhileTheUnitKeepsStreamingStillEnds)
{
    TADC adc(*driver);
    QString failedStep;
    ASSERT_TRUE(test::configure(adc, AdUnitSettings{}, 262144, failedStep))
        << failedStep.toStdString();
    // Faster than any stream, and from a thread of its own, so the line is never quiet.
    server.flood();
    // Waits up to about 5 s for the flood thread to write its first bytes.
    for (int i = 0; i < 5000 && server.floodedBytes() == 0; ++i)
        QThread::msleep(1);
    ASSERT_GT(server.floodedBytes(), 0u) << "the flood did not start";
    QElapsedTimer clock;
    clock.start();
    // Purge must return within a second while the line keeps receiving, and it must leave the link
    // open.
    EXPECT_TRUE(adc.Purge());
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(adc.isOpen());
}

TEST_F(SerialOverPty, AUnitFloodingTheLinkFailsTheReadsInsteadOfFillingMemory)
{
    TADC adc(*driver);
    QString failedStep;
    // Rate index 0 without sinc3 on channel 0 is the slowest setting, so each poll asks for one
    // record while the flood far outruns it.
    ASSERT_TRUE(test::configure(adc, AdUnitSettings{0, false, 0}, 1024, failedStep))
        << failedStep.toStdString();
    server.flood();
    // The slowest rate takes one record per poll while the unit floods the line.
    uint32_t largestQueue = 0;
    bool failed = false;
    const QDeadlineTimer limit(20000);
    // Polls until a read fails or 20 s pass, keeping the largest queue count the driver reported.
    while (!failed && !limit.hasExpired()) {
        uint32_t queued = 0;
        if (driver->getQueueStatus(queued) == kFtOk)
            largestQueue = std::max(largestQueue, queued);
        int32_t code = 0;
        int32_t count = 0;
        failed = !adc.ReadSamples(&code, count, 1);
        QThread::msleep(1);
    }
    EXPECT_TRUE(failed);
    // The failure must come from the driver's receive bound, as kFtIoError. More than
    // kReceiveLimit bytes were flooded, yet the queue never reported more than that limit.
    EXPECT_EQ(adc.driverStatus(), kFtIoError); // the bound, not a damaged record
    EXPECT_GT(server.floodedBytes(), uint64_t{SerialFtDriver::kReceiveLimit});
    EXPECT_LE(largestQueue, uint32_t{SerialFtDriver::kReceiveLimit});

    // The stop command still goes out, and once the unit is quiet a purge starts afresh.
    EXPECT_TRUE(adc.StopSampling());
    server.endFlood();
    EXPECT_TRUE(adc.CheckUnit());
    TADC::ReplyText version = {};
    EXPECT_TRUE(adc.QueryVersion(version));
    EXPECT_STREQ(version, "V1.02");
}

TEST_F(SerialOverPty, AUnitThatGoesAwayMidStreamFailsTheRead)
{
    TADC adc(*driver);
    QString failedStep;
    ASSERT_TRUE(test::configure(adc, AdUnitSettings{}, 262144, failedStep))
        << failedStep.toStdString();
    std::vector<int32_t> codes(262144);
    bool failed = false;
    EXPECT_EQ(test::readStream(adc, codes.data(), 1024, 128, failed), 1024);
    // After 1024 codes the master side closes. Reading on toward 262144 must fail short of the
    // count, and CloseUnit must still leave the link closed.
    server.hangUp();
    const int32_t more = test::readStream(adc, codes.data(), 262144, 128, failed);
    EXPECT_TRUE(failed);
    EXPECT_LT(more, 262144);
    adc.CloseUnit();
    EXPECT_FALSE(adc.isOpen());
}

} // namespace
} // namespace korvex
