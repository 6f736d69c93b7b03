// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/Kvx2200mEmulator.h"
#include "unit_link/RateTables.h"
#include "unit_link/SignalGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvex {
namespace {

// A little over the fastest rate's period (0.032 ms as a float, 32000.0015 ns), so that k of
// them make exactly k records due.
constexpr uint64_t kFastestPeriodNs = 32001;

// Each test gets a fresh Kvx2200mEmulator in its default state; the helpers turn QByteArray
// traffic into the emulator's pointer-and-length calls.
class Emulator : public ::testing::Test
{
protected:
    // Feeds the bytes at clock time nowNs and then drains the output, so the result holds the
    // replies and any stream records that fell due by nowNs; an empty command only moves the
    // clock.
    QByteArray send(const QByteArray& bytes, uint64_t nowNs = 0)
    {
        unit.receive(reinterpret_cast<const uint8_t*>(bytes.constData()),
                     static_cast<size_t>(bytes.size()), nowNs);
        return takeAll();
    }
    QByteArray takeAll()
    {
        // The buffer is sized to what is queued at this moment, so the single take empties the
        // output queue.
        QByteArray out(static_cast<int>(unit.queued()), '\0');
        unit.take(reinterpret_cast<uint8_t*>(out.data()), static_cast<size_t>(out.size()));
        return out;
    }
    // The records a stream of the given settings sends, made by an independent generator.
    static QByteArray expectedRecords(int32_t channel, int32_t rateIndex, bool sinc3, int64_t count)
    {
        // Each record is the code as uppercase hex, zero-padded to six digits and ended by CR,
        // seven bytes in all; a code of 0x1A2B gives "001A2B\r".
        SignalGenerator generator(DefaultEmulatedSignal(), channel, RatePeriod(rateIndex, sinc3));
        QByteArray records;
        for (int64_t i = 0; i < count; ++i)
            records +=
                QByteArray::number(generator.nextCode(), 16).toUpper().rightJustified(6, '0') +
                '\r';
        return records;
    }

    Kvx2200mEmulator unit;
};

TEST_F(Emulator, AnswersTheCommandLanguage)
{
    struct Case
    {
        QByteArray command;
        QByteArray reply;
    };
    // A streaming command is A, a channel digit and a five-digit hex count, so "A000010" asks
    // channel 0 for 16 records. Seven characters after A, five characters, or a non-hex digit are
    // refused. F takes one uppercase hex digit or X, and AX, which stops a stream, sends no reply.
    const Case cases[] = {
        {"?\r", "OK\r"},
        {"S3\r", "OK\r"},
        {"S5\r", "OK\r"},
        {"F0\r", "OK\r"},
        {"FA\r", "OK\r"},
        {"FX\r", "OK\r"},
        {"U?\r", "KVX2200M\r"},
        {"V?\r", "V1.02\r"},
        {"AX\r", ""},
        {"Fa\r", "NG\r"},
        {"FY\r", "NG\r"},
        {"F\r", "NG\r"},
        {"s3\r", "NG\r"},
        {"\r", "NG\r"},
        {"A2000400\r", "NG\r"},
        {"A00040\r", "NG\r"},
        {"A0004g0\r", "NG\r"},
        {"HELLO\r", "NG\r"},
        {QByteArray(40, 'A') + '\r', "NG\r"},
        {"?\r?\r", "OK\rOK\r"},
        {"?", ""}, // no reply before the CR
    };
    for (const Case& c : cases) {
        // Clears what earlier cases left queued, so each reply is compared on its own.
        unit.discardOutput();
        EXPECT_EQ(send(c.command), c.reply) << c.command.data();
    }
}

// The unit starts on Sinc5 (sinc3 false) at rate index 16; S3 and S5 pick the filter, and F with
// one hex digit picks the index, so FC gives 12.
TEST_F(Emulator, RemembersFilterAndRate)
{
    EXPECT_FALSE(unit.sinc3());
    EXPECT_EQ(unit.rateIndex(), 16);
    send("S3\rF7\r");
    EXPECT_TRUE(unit.sinc3());
    EXPECT_EQ(unit.rateIndex(), 7);
    send("S5\rFC\r");
    EXPECT_FALSE(unit.sinc3());
    EXPECT_EQ(unit.rateIndex(), 12);
}

// Record k (counting from 1) falls due k periods after the start. At 3 periods, three seven-byte
// records give 21 bytes; at 100 periods, all 16 records (112 bytes) are queued and the stream has
// ended.
TEST_F(Emulator, StreamsRecordsAsTheyFallDueOnTheClock)
{
    send("A000010\r", 1000); // 16 records at 31250 per second, started at 1000 ns
    EXPECT_TRUE(unit.streaming());
    unit.advanceTo(1000 + kFastestPeriodNs - 1);
    EXPECT_EQ(unit.queued(), 0u);
    unit.advanceTo(1000 + 3 * kFastestPeriodNs);
    EXPECT_EQ(unit.queued(), 21u);
    unit.advanceTo(1000 + 100 * kFastestPeriodNs);
    EXPECT_EQ(unit.queued(), 16u * 7);
    EXPECT_FALSE(unit.streaming());
    EXPECT_EQ(takeAll(), expectedRecords(0, 16, false, 16));
    // A finished stream adds nothing, however far the clock moves.
    unit.advanceTo(1000 + 1000 * kFastestPeriodNs);
    EXPECT_EQ(unit.queued(), 0u);
}

TEST_F(Emulator, StopEndsTheStreamAndKeepsWhatWasDue)
{
    send("S3\rF5\rA100400\r"); // CH1, Sinc3 at 20.01 per second, 1024 records
    // RatePeriod is in milliseconds here, so multiplying by 1e6 and rounding gives the period in
    // nanoseconds.
    const uint64_t period =
        static_cast<uint64_t>(std::llround(static_cast<double>(RatePeriod(5, true)) * 1e6));
    // One nanosecond past the tenth period, exactly ten records are due; they come out ahead of
    // the stop, which itself adds no reply.
    const QByteArray received = send("AX\r", 10 * period + 1);
    EXPECT_EQ(received, expectedRecords(1, 5, true, 10));
    EXPECT_FALSE(unit.streaming());
    unit.advanceTo(100 * period);
    EXPECT_EQ(unit.queued(), 0u);
}

TEST_F(Emulator, RepliesFollowTheRecordsAlreadyDue)
{
    send("A000004\r", 0);
    // Two periods make two records due before the query arrives, so they precede its OK in the
    // output.
    EXPECT_EQ(send("?\r", 2 * kFastestPeriodNs), expectedRecords(0, 16, false, 2) + "OK\r");
}

TEST_F(Emulator, HoldsRecordsBackWhileTheReceiveBufferIsFullAndLosesNone)
{
    // 0x20000 records of seven bytes are 917504 bytes, far more than the output queue holds.
    const int64_t count = 0x20000;
    send("A020000\r");
    unit.advanceTo(uint64_t{3600} * 1000000000); // everything due at once
    EXPECT_LE(unit.queued(), Kvx2200mEmulator::kOutputCapacity);
    // With the bound above, the queue is filled to within one record of its capacity: only whole
    // records are held back.
    EXPECT_GT(unit.queued(), Kvx2200mEmulator::kOutputCapacity - 7);
    QByteArray received;
    uint8_t chunk[5000];
    // Each pass moves the clock one second and takes at most 5000 bytes, so about 184 passes drain
    // the stream; the bound on t ends the loop if records stop coming.
    for (uint64_t t = 3601; received.size() < count * 7 && t < 10000; ++t) {
        unit.advanceTo(t * 1000000000);
        const size_t got = unit.take(chunk, sizeof chunk);
        received.append(reinterpret_cast<const char*>(chunk), static_cast<qsizetype>(got));
    }
    // Comparing the whole stream with the generator shows that no record was lost, repeated or
    // reordered while held back.
    EXPECT_EQ(received, expectedRecords(0, 16, false, count));
}

TEST_F(Emulator, AnEqualStartGivesTheSameRecordsAgain)
{
    send("A000100\r", 0);
    // 0x100 is 256 records, all due after 1000 periods.
    const QByteArray first = send("", 1000 * kFastestPeriodNs);
    send("A000100\r", 2000 * kFastestPeriodNs);
    // The second stream, started later with the same settings, must reproduce the first byte for
    // byte.
    EXPECT_EQ(send("", 4000 * kFastestPeriodNs), first);
    EXPECT_EQ(first.size(), 256 * 7);
}

TEST_F(Emulator, FaultsChangeWhatTheUnitSends)
{
    unit.faults().modelName = "KVX1100M";
    EXPECT_EQ(send("U?\r"), QByteArray("KVX1100M\r"));
    unit.faults().refusedCommand = "S3";
    // The refused S3 answers NG and is not applied, so the filter stays Sinc5 after the S5 that
    // follows.
    EXPECT_EQ(send("S3\rS5\r"), QByteArray("NG\rOK\r"));
    EXPECT_FALSE(unit.sinc3());

    unit.faults().recordWithoutCr = 2;
    send("A000004\r", 0);
    QByteArray expected = expectedRecords(0, 16, false, 4);
    // Byte 20 is the CR ending the third record (bytes 14 to 20), so recordWithoutCr counts
    // records from zero.
    expected.remove(3 * 7 - 1, 1);
    EXPECT_EQ(send("", 10 * kFastestPeriodNs), expected);

    unit.faults().silent = true;
    // A silent unit sends neither replies nor the records of the stream it was asked for.
    EXPECT_EQ(send("?\rV?\rA000004\r", 20 * kFastestPeriodNs), QByteArray());
    EXPECT_EQ(send("", 40 * kFastestPeriodNs), QByteArray());
}

TEST_F(Emulator, UnplugsAfterTheGivenRecords)
{
    unit.faults().unplugAfterRecords = 5;
    send("A000010\r", 0);
    unit.advanceTo(3 * kFastestPeriodNs);
    EXPECT_FALSE(unit.unplugged());
    unit.advanceTo(10 * kFastestPeriodNs);
    EXPECT_TRUE(unit.unplugged());
    // Sixteen records were asked for, but the count stops at the five allowed before the
    // unplugging.
    EXPECT_EQ(unit.recordsSent(), 5);
    unit.plugIn();
    EXPECT_FALSE(unit.unplugged());
}

// The emulated unit behind the driver seam.
class EmulatedDriver : public ::testing::Test
{
protected:
    FtStatus write(const QByteArray& bytes)
    {
        uint32_t written = 0;
        return driver.write(reinterpret_cast<const uint8_t*>(bytes.constData()),
                            static_cast<uint32_t>(bytes.size()), written);
    }
    uint32_t queued()
    {
        uint32_t bytes = 0;
        EXPECT_EQ(driver.getQueueStatus(bytes), kFtOk);
        return bytes;
    }

    TestClock clock;
    // The driver reads its time from this clock, so tests steer when records fall due through the
    // clock.
    EmulatedFtDriver driver{DefaultEmulatedSignal(), clock};
};

TEST_F(EmulatedDriver, IsDeviceZeroAndRefusesCallsWhileClosed)
{
    uint32_t value = 0;
    uint8_t byte = 0;
    EXPECT_NE(driver.getQueueStatus(value), kFtOk);
    EXPECT_NE(driver.read(&byte, 1, value), kFtOk);
    EXPECT_NE(write("?\r"), kFtOk);
    EXPECT_NE(driver.purge(kFtPurgeRx | kFtPurgeTx), kFtOk);
    EXPECT_NE(driver.setUsbParameters(4096, 0), kFtOk);
    EXPECT_NE(driver.close(), kFtOk);
    EXPECT_NE(driver.open(1), kFtOk);
    ASSERT_EQ(driver.open(0), kFtOk);
    EXPECT_NE(driver.open(0), kFtOk); // one handle at a time
    EXPECT_EQ(driver.setUsbParameters(4096, 0), kFtOk);
    // The transfer size given to setUsbParameters is kept and read back.
    EXPECT_EQ(driver.inTransferSize(), 4096u);
    EXPECT_EQ(driver.close(), kFtOk);
    EXPECT_FALSE(driver.isOpen());

    driver.unit().faults().absent = true;
    EXPECT_EQ(driver.open(0), kFtDeviceNotFound);
}

TEST_F(EmulatedDriver, ReadsRepliesAndPurgesTheReceiveQueue)
{
    ASSERT_EQ(driver.open(0), kFtOk);
    ASSERT_EQ(write("?\rU?\r"), kFtOk);
    // The two replies are OK\r (3 bytes) and KVX2200M\r (9 bytes), 12 in all.
    EXPECT_EQ(queued(), 12u);
    uint8_t bytes[16] = {};
    uint32_t got = 0;
    ASSERT_EQ(driver.read(bytes, 5, got), kFtOk);
    EXPECT_EQ(got, 5u);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(bytes), 5), QByteArray("OK\rKV"));
    EXPECT_EQ(driver.purge(kFtPurgeTx), kFtOk);
    // Reading 5 of the 12 bytes left 7; purging only the transmit side leaves the receive queue as
    // it was.
    EXPECT_EQ(queued(), 7u);
    EXPECT_EQ(driver.purge(kFtPurgeRx), kFtOk);
    EXPECT_EQ(queued(), 0u);
}

TEST_F(EmulatedDriver, StepsTheTestClockOnEveryCall)
{
    ASSERT_EQ(driver.open(0), kFtOk);
    clock.setStepPerReading(10 * kFastestPeriodNs);
    // 0x100 asks for 256 records; each queue poll reads a clock ten periods later, so each finds
    // ten more records, 70 bytes.
    ASSERT_EQ(write("A000100\r"), kFtOk);
    EXPECT_EQ(queued(), 70u);
    EXPECT_EQ(queued(), 140u);
    clock.runFree();
    queued(); // this reading is still 30 periods in; the next one is far beyond the end
    // 256 records of seven bytes are 1792 bytes, the whole stream.
    EXPECT_EQ(queued(), 256u * 7);
}

TEST_F(EmulatedDriver, AnUnpluggedUnitFailsEveryCallUntilPluggedIn)
{
    ASSERT_EQ(driver.open(0), kFtOk);
    driver.unit().faults().unplugAfterRecords = 3;
    // With one period per clock reading, records fall due one by one, so the third record and the
    // unplugging come within a few polls.
    clock.setStepPerReading(kFastestPeriodNs);
    ASSERT_EQ(write("A000010\r"), kFtOk);
    uint32_t value = 0;
    FtStatus status = kFtOk;
    // Ten polls bound the loop in case the unplugging never happens.
    for (int i = 0; i < 10 && status == kFtOk; ++i)
        status = driver.getQueueStatus(value);
    EXPECT_EQ(status, kFtIoError);
    uint8_t byte = 0;
    EXPECT_NE(driver.read(&byte, 1, value), kFtOk);
    EXPECT_NE(write("AX\r"), kFtOk);
    EXPECT_NE(driver.purge(kFtPurgeRx), kFtOk);
    EXPECT_NE(driver.close(), kFtOk);
    // Once unplugged, opening reports no device until the unit is plugged in again.
    EXPECT_EQ(driver.open(0), kFtDeviceNotFound);
    driver.unit().plugIn();
    EXPECT_EQ(driver.open(0), kFtOk);
}

} // namespace
} // namespace korvex

namespace korvex {
namespace {

// The ramp counts sample periods from the opening, whether a stream runs or not; a real
// unit's restart delay holds back each stream's first record.
TEST(EmulatorRamp, CountsFromTheOpeningAcrossStreamsAndTheRestartDelay)
{
    // The ramp signal's code counts sample periods, so times can be read straight from the codes.
    EmulatedSignal signal;
    QString error;
    ASSERT_TRUE(ParseEmulatedSignal(QStringLiteral("ramp"), signal, error)) << error.toStdString();
    Kvx2200mEmulator unit(signal);
    unit.setRestartDelay(true);
    const uint64_t period = 32000; // the fastest rate, 0.032 ms
    unit.open(1000);
    // One millisecond of settling plus one fastest period: 1,000,000 + 32,000 = 1,032,000 ns.
    EXPECT_EQ(unit.restartDelayNs(), 1'000'000u + period);
    const auto start = [&unit](uint64_t nowNs) {
        const QByteArray command = "A000004\r";
        unit.receive(reinterpret_cast<const uint8_t*>(command.constData()),
                     static_cast<size_t>(command.size()), nowNs);
    };
    // Takes whole seven-byte records and parses the six hex digits before each CR.
    const auto codes = [&unit]() {
        std::vector<int32_t> read;
        uint8_t record[7];
        while (unit.take(record, 7) == 7)
            read.push_back(static_cast<int32_t>(
                QByteArray(reinterpret_cast<const char*>(record), 6).toInt(nullptr, 16)));
        return read;
    };

    // 1000 + 100 × 32000 = 3,201,000 ns on the unit's clock.
    const uint64_t firstStart = 1000 + 100 * period; // 100 periods after the opening
    start(firstStart);
    unit.advanceTo(firstStart + unit.restartDelayNs() + period - 1);
    EXPECT_TRUE(codes().empty()); // still settling
    // Half a period past the fourth record after the delay, so four records are due and a fifth is
    // not.
    unit.advanceTo(firstStart + unit.restartDelayNs() + 4 * period + period / 2);
    // 1 ms and one conversion are 32 periods and a bit: the first record is the 133rd count.
    EXPECT_EQ(codes(), (std::vector<int32_t>{133, 134, 135, 136}));

    const uint64_t secondStart = firstStart + 1000 * period;
    start(secondStart);
    unit.advanceTo(secondStart + unit.restartDelayNs() + 4 * period + period / 2);
    // This start is 1000 periods after the first, so the counts are 1000 higher: the ramp runs on
    // between streams.
    EXPECT_EQ(codes(), (std::vector<int32_t>{1133, 1134, 1135, 1136}));

    // The count wraps at 2^24.
    const uint64_t lateStart = secondStart + (uint64_t{1} << 24) * period;
    start(lateStart);
    unit.advanceTo(lateStart + unit.restartDelayNs() + 4 * period + period / 2);
    const std::vector<int32_t> wrapped = codes();
    ASSERT_EQ(wrapped.size(), 4u);
    // The float period of the rate table is a little longer than 32 us: 2^24 of them
    // are about 0.8 periods more than the clock moved.
    EXPECT_EQ(wrapped[1], (wrapped[0] + 1) & 0xFFFFFF);
    EXPECT_EQ(wrapped[3], (wrapped[2] + 1) & 0xFFFFFF);
    // Without the drift, the late start would read 1133 again after wrapping; the 0.8-period
    // shortfall makes it one lower.
    EXPECT_EQ(wrapped[0], 1132);
}

} // namespace
} // namespace korvex
