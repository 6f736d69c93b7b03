// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDriver.h"

#include "unit_link/TADC.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvex {
namespace {

using test::ScriptedDriver;

// An opened TADC on a scripted driver. The calls made by OpenUnit are cleared, so each test sees
// only the calls it causes.
class Tadc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(adc.OpenUnit());
        driver.calls.clear();
    }

    ScriptedDriver driver;
    TADC adc{driver};
    TADC::ReplyText text = {};
};

// A fresh driver shows the whole open sequence: device 0, USB sizes 4096 and 0, then two purges
// with mask 3. CloseUnit purges twice before it closes, and a second CloseUnit makes no call at
// all.
TEST_F(Tadc, OpenUnitPurgesOnceMoreAndCloseUnitPurgesBeforeClosing)
{
    ScriptedDriver fresh;
    TADC unit(fresh);
    ASSERT_TRUE(unit.OpenUnit());
    EXPECT_EQ(fresh.calls, QStringList({"open 0", "usb 4096 0", "purge 3", "purge 3"}));
    fresh.calls.clear();
    unit.CloseUnit();
    EXPECT_EQ(fresh.calls, QStringList({"purge 3", "purge 3", "close"}));
    fresh.calls.clear();
    unit.CloseUnit();
    EXPECT_TRUE(fresh.calls.isEmpty());

    // Once the driver's open fails, OpenUnit returns false.
    fresh.openStatus = kFtDeviceNotFound;
    EXPECT_FALSE(unit.OpenUnit());
}

// Every command: its frame, whether it purges first and whether it succeeds on "OK".
TEST_F(Tadc, CommandsSendTheirExactFrames)
{
    // Each case names a command, runs it, and lists the driver calls expected. Reads are removed
    // before comparing, because their number depends on how the reply is polled.
    struct Case
    {
        const char* name;
        std::function<bool(TADC&)> run;
        QStringList calls;
    };
    TADC::ReplyText reply;
    // SetRate and StopSampling send no purge first; the other commands do. Rates 10 to 15 go out
    // as one upper-case hex digit, so 10 is FA and 15 is FF, and 16 goes out as FX. StartSampling
    // sends A, the channel digit and five count digits: 262144 is 0x40000, giving A040000.
    // 0x100000 does not fit and goes out as 00000.
    const Case cases[] = {
        {"CheckUnit", [](TADC& a) { return a.CheckUnit(); }, {"purge 3", "write ?<CR>"}},
        {"SetFilterSinc3", [](TADC& a) { return a.SetFilterSinc3(); }, {"purge 3", "write S3<CR>"}},
        {"SetFilterSinc5", [](TADC& a) { return a.SetFilterSinc5(); }, {"purge 3", "write S5<CR>"}},
        {"SetRate 0", [](TADC& a) { return a.SetRate(0); }, {"write F0<CR>"}},
        {"SetRate 9", [](TADC& a) { return a.SetRate(9); }, {"write F9<CR>"}},
        {"SetRate 10", [](TADC& a) { return a.SetRate(10); }, {"write FA<CR>"}},
        {"SetRate 15", [](TADC& a) { return a.SetRate(15); }, {"write FF<CR>"}},
        {"SetRate 16", [](TADC& a) { return a.SetRate(16); }, {"write FX<CR>"}},
        {"QueryUnitName",
         [&](TADC& a) { return a.QueryUnitName(reply); },
         {"purge 3", "write U?<CR>"}},
        {"QueryVersion",
         [&](TADC& a) { return a.QueryVersion(reply); },
         {"purge 3", "write V?<CR>"}},
        {"StartSampling 0 262144",
         [](TADC& a) { return a.StartSampling(0, 262144); },
         {"purge 3", "write A040000<CR>"}},
        {"StartSampling 1 4096",
         [](TADC& a) { return a.StartSampling(1, 4096); },
         {"purge 3", "write A101000<CR>"}},
        {"StartSampling 0 1024",
         [](TADC& a) { return a.StartSampling(0, 1024); },
         {"purge 3", "write A000400<CR>"}},
        {"StartSampling above 0xFFFFF",
         [](TADC& a) { return a.StartSampling(1, 0x100000); },
         {"purge 3", "write A100000<CR>"}},
        {"StopSampling", [](TADC& a) { return a.StopSampling(); }, {"write AX<CR>"}},
    };
    // The OK commands' frames are answered "OK\r", and the two queries get the name and version
    // replies.
    for (const char* frame : {"?\r", "S3\r", "S5\r", "F0\r", "F9\r", "FA\r", "FF\r", "FX\r"})
        driver.answer(frame, {"OK\r"});
    driver.answer("U?\r", {"KVX2200M\r"});
    driver.answer("V?\r", {"V1.02\r"});
    for (const Case& c : cases) {
        driver.calls.clear();
        EXPECT_TRUE(c.run(adc)) << c.name;
        driver.calls.removeIf([](const QString& call) { return call.startsWith("read"); });
        EXPECT_EQ(driver.calls, c.calls) << c.name;
        // The queue is emptied between cases, so a leftover reply cannot answer the next command.
        driver.queue.clear();
    }
    // After all the commands, the time-out setting is still the command time-out.
    EXPECT_EQ(adc.timeOutSetting(), TADC::kCommandTimeOutMs);
}

TEST_F(Tadc, ArgumentsOutsideTheirRangeAreRefusedBeforeAnythingIsSent)
{
    // Rates 17 and -1 and channels 2 and -1 are refused before any driver call, not even a purge.
    EXPECT_FALSE(adc.SetRate(17));
    EXPECT_FALSE(adc.SetRate(-1));
    EXPECT_FALSE(adc.StartSampling(2, 1024));
    EXPECT_FALSE(adc.StartSampling(-1, 1024));
    EXPECT_TRUE(driver.calls.isEmpty());
}

TEST_F(Tadc, EveryCommandIsRefusedOnAClosedLinkOrAFailedPurge)
{
    // Every public command, with ReadSamples asking for 4 records.
    const std::function<bool(TADC&)> commands[] = {
        [](TADC& a) { return a.CheckUnit(); },
        [](TADC& a) { return a.SetFilterSinc3(); },
        [](TADC& a) { return a.SetFilterSinc5(); },
        [](TADC& a) { return a.SetRate(3); },
        [this](TADC& a) { return a.QueryUnitName(text); },
        [this](TADC& a) { return a.QueryVersion(text); },
        [](TADC& a) { return a.StartSampling(0, 1024); },
        [](TADC& a) { return a.StopSampling(); },
        [](TADC& a) {
            int32_t codes[4];
            int32_t count = 0;
            return a.ReadSamples(codes, count, 4);
        },
    };
    // With the link closed, every command returns false without calling the driver at all.
    adc.CloseUnit();
    for (const auto& command : commands) {
        driver.calls.clear();
        EXPECT_FALSE(command(adc));
        EXPECT_TRUE(driver.calls.isEmpty()) << driver.calls.join(", ").toStdString();
    }
    // A purge that fails closes the link and sends nothing.
    for (const auto& command : {commands[0], commands[1], commands[4], commands[6]}) {
        // Each command that purges first is tried again: it is reopened while purges still work,
        // then purges are made to fail.
        driver.purgeStatus = kFtOk;
        ASSERT_TRUE(adc.OpenUnit());
        driver.purgeStatus = kFtIoError;
        driver.writes.clear();
        // The failed purge makes the command return false, write nothing, and leave the link
        // closed.
        EXPECT_FALSE(command(adc));
        EXPECT_TRUE(driver.writes.isEmpty());
        EXPECT_FALSE(adc.isOpen());
    }
}

TEST_F(Tadc, QueryRepliesAreCheckedForRefusalAndCutToTenCharacters)
{
    struct Case
    {
        QByteArray reply;
        bool ok;
        const char* text;
    };
    // Replies are cut at the CR and keep up to ten characters, and an empty reply is accepted.
    // "NG", "N", "No" and "XG" are all refused. A reply that never brings a CR fails on the
    // time-out.
    const Case cases[] = {
        {"KVX2200M\r", true, "KVX2200M"},
        {"V1.02\r", true, "V1.02"},
        {"ABCDEFGHIJKL\r", true, "ABCDEFGHIJ"},
        {"ABCDEFGHIJ\r", true, "ABCDEFGHIJ"},
        {"\r", true, ""},
        {"A\r", true, "A"},
        {"NG\r", false, ""},
        {"N\r", false, ""},
        {"No\r", false, ""},
        {"XG\r", false, ""},
        {"KVX2200M", false, ""}, // no CR before the time-out
    };
    for (const Case& c : cases) {
        // The buffer is filled with '#', so a refused query can be seen to copy nothing.
        std::fill(std::begin(text), std::end(text), '#');
        driver.answer("U?\r", {c.reply});
        EXPECT_EQ(adc.QueryUnitName(text), c.ok) << c.reply.data();
        if (c.ok) {
            EXPECT_STREQ(text, c.text) << c.reply.data();
        } else {
            EXPECT_EQ(text[0], '#') << c.reply.data(); // nothing copied on a refusal
        }
    }
}

TEST_F(Tadc, OkCommandsFailOnRefusalOrSilence)
{
    // An NG reply fails SetFilterSinc3. CheckUnit with no scripted answer fails on the time-out.
    // An "OK\r" split over two polls as "O" and "K\r" still succeeds.
    driver.answer("S3\r", {"NG\r"});
    EXPECT_FALSE(adc.SetFilterSinc3());
    EXPECT_FALSE(adc.CheckUnit()); // nothing scripted: the time-out
    driver.answer("F5\r", {"O", "K\r"});
    EXPECT_TRUE(adc.SetRate(5));
}

TEST_F(Tadc, ReadSamplesTakesExactlyTheRecordsOrNone)
{
    int32_t codes[130] = {};
    int32_t count = -1;
    // Three 7-byte records (six hex digits and a CR) are fewer than the 4 asked for. The call
    // still succeeds, with count 0 and all 21 bytes left queued.
    driver.queue = "800000\rFFFFFF\r00001a\r";
    ASSERT_TRUE(adc.ReadSamples(codes, count, 4));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(driver.queue.size(), 21); // nothing consumed

    // Two more records make five. Four are taken, and the fifth, 7 bytes, stays queued.
    driver.queue += "7FFFFF\r012345\r";
    ASSERT_TRUE(adc.ReadSamples(codes, count, 4));
    ASSERT_EQ(count, 4);
    EXPECT_EQ(codes[0], 0x800000);
    EXPECT_EQ(codes[1], 0xFFFFFF);
    // Lower-case digits decode too: 1a is 26.
    EXPECT_EQ(codes[2], 26);
    EXPECT_EQ(codes[3], 0x7FFFFF);
    EXPECT_EQ(driver.queue, QByteArray("012345\r"));
}

TEST_F(Tadc, ReadSamplesFailsOnARecordWithoutCrOrALinkFailure)
{
    int32_t codes[128] = {};
    int32_t count = -1;
    // The second record has no CR as its seventh byte, so the read fails and reports count 0.
    driver.queue = "800000\r8000008000\r";
    EXPECT_FALSE(adc.ReadSamples(codes, count, 2));
    EXPECT_EQ(count, 0);

    driver.queue = QByteArray("800000\r").repeated(4);
    // With enough records queued, a failing read also fails the call, and so does a failing queue
    // poll.
    driver.readStatus = kFtIoError;
    EXPECT_FALSE(adc.ReadSamples(codes, count, 4));
    EXPECT_EQ(count, 0);
    driver.readStatus = kFtOk;
    driver.queueStatus = kFtIoError;
    EXPECT_FALSE(adc.ReadSamples(codes, count, 4));
}

// 130 records of 7 bytes make 910. Counts 0 and 129 are refused without consuming anything, and
// 128 takes 896 bytes, leaving 14.
TEST_F(Tadc, ReadSamplesRefusesRecordCountsOutside1To128)
{
    int32_t codes[130] = {};
    int32_t count = -1;
    driver.queue = QByteArray("800000\r").repeated(130);
    EXPECT_FALSE(adc.ReadSamples(codes, count, 0));
    EXPECT_FALSE(adc.ReadSamples(codes, count, 129));
    EXPECT_EQ(driver.queue.size(), 910);
    ASSERT_TRUE(adc.ReadSamples(codes, count, 128));
    EXPECT_EQ(count, 128);
    EXPECT_EQ(driver.queue.size(), 14);
}

TEST(TadcCodes, RecordsDecodeDigitByDigit)
{
    struct Case
    {
        const char* record;
        int32_t code;
    };
    // Each of the six characters is read as a hex digit in either case. Any other character, such
    // as 'G' or a space, counts as 0, as HexValue shows below for 'g' and CR.
    const Case cases[] = {
        {"800000", 0x800000}, {"FFFFFF", 0xFFFFFF}, {"00001a", 26}, {"000000", 0},
        {"abcdef", 0xABCDEF}, {"123456", 0x123456}, {"G00001", 1},  {"8 0000", 0x800000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TADC::DecodeRecord(reinterpret_cast<const uint8_t*>(c.record)), c.code)
            << c.record;
    EXPECT_EQ(TADC::HexValue('0'), 0);
    EXPECT_EQ(TADC::HexValue('9'), 9);
    EXPECT_EQ(TADC::HexValue('a'), 10);
    EXPECT_EQ(TADC::HexValue('F'), 15);
    EXPECT_EQ(TADC::HexValue('g'), 0);
    EXPECT_EQ(TADC::HexValue('\r'), 0);
}

TEST(TadcCodes, CountsAreFiveUpperCaseDigits)
{
    struct Case
    {
        int32_t count;
        const char* digits;
    };
    // The count is written as five upper-case hex digits. Values outside 0..0xFFFFF, such as
    // 0x100000 and -1, give 00000, just as 0 does.
    const Case cases[] = {
        {1024, "00400"},    {4096, "01000"},     {262144, "40000"}, {0xFFFFF, "FFFFF"},
        {0xABCDE, "ABCDE"}, {0x100000, "00000"}, {-1, "00000"},     {0, "00000"},
    };
    for (const Case& c : cases) {
        char digits[TADC::kCountDigits];
        TADC::EncodeCount(c.count, digits);
        EXPECT_EQ(QByteArray(digits, TADC::kCountDigits), QByteArray(c.digits)) << c.count;
    }
}

// TADC's static rate helpers give the same results as the RateTables functions tested on their
// own.
TEST(TadcTables, DelegateToTheRateTables)
{
    EXPECT_EQ(TADC::RateName(12, false), QStringLiteral("2597sps"));
    EXPECT_EQ(TADC::RateName(12, true), QStringLiteral("2604sps"));
    EXPECT_EQ(TADC::RateName(17, true), QStringLiteral("0"));
    EXPECT_EQ(TADC::RatePeriod(16, false), 0.032f);
    EXPECT_EQ(TADC::UnitName(), QStringLiteral("KVX2200M"));
}

} // namespace
} // namespace korvex
