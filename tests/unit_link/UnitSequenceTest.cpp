// SPDX-License-Identifier: GPL-3.0-or-later
// The unit protocol against the emulated KVX2200M: the configuration sequence of a
// measurement start, whole streams on the test clock, and every fault the unit can show.
#include "UnitSequence.h"

#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/RateTables.h"
#include "unit_link/SignalGenerator.h"
#include "unit_link/TADC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace korvex {
namespace {

using test::configure;
using test::emulatorCodes;
using test::readStream;
using test::recordsPerPoll;

// Every driver call moves the test clock forward. The 270000 slots, preset to -1, hold the longest
// stream with room to spare, so any overrun shows.
class UnitSequence : public ::testing::Test
{
protected:
    TestClock clock;
    EmulatedFtDriver driver{DefaultEmulatedSignal(), clock};
    TADC adc{driver};
    std::vector<int32_t> codes = std::vector<int32_t>(270000, -1);
};

TEST_F(UnitSequence, AWholeFastestStreamArrivesWithoutALostOrRepeatedSample)
{
    constexpr int32_t kCount = 262144;
    // At the fastest rate, 31250 records per second, 1 ms of clock per call yields about 31
    // records.
    clock.setStepPerReading(1000000); // 1 ms per driver call: about 31 records each
    QString failedStep;
    ASSERT_TRUE(configure(adc, AdUnitSettings{}, kCount, failedStep)) << failedStep.toStdString();
    bool failed = false;
    EXPECT_EQ(readStream(adc, codes.data(), kCount, 128, failed), kCount);
    EXPECT_FALSE(failed);
    // All 262144 codes must equal the generator's codes for channel 0, rate 16 without sinc3, and
    // the slot after them must still be -1.
    EXPECT_TRUE(std::equal(codes.begin(), codes.begin() + kCount,
                           emulatorCodes(0, 16, false, kCount).begin()));
    EXPECT_EQ(codes[kCount], -1);
    EXPECT_TRUE(adc.StopSampling());
    adc.CloseUnit();
    EXPECT_FALSE(adc.isOpen());
    // Closing the TADC also closes the emulated driver.
    EXPECT_FALSE(driver.isOpen());
}

TEST_F(UnitSequence, TheConfigurationReachesTheUnitAndTheStreamFollowsIt)
{
    struct Case
    {
        AdUnitSettings settings;
        int32_t count;
    };
    // Rate index 9 takes 2 records per poll, and index 0 is polled one record at a time.
    const Case cases[] = {
        {{12, true, 1}, 4096},  // 2604 per second, CH1
        {{16, false, 0}, 1024}, // the defaults
        {{9, false, 1}, 1024},  // 2 records per poll
        {{0, true, 0}, 1024},   // the slowest rate, one record per poll
    };
    for (const Case& c : cases) {
        TestClock caseClock;
        EmulatedFtDriver caseDriver(DefaultEmulatedSignal(), caseClock);
        TADC unit(caseDriver);
        // An irregular poll: a third of a period per driver call.
        caseClock.setStepPerReading(static_cast<uint64_t>(
            static_cast<double>(RatePeriod(c.settings.spsSel, c.settings.sinc3)) * 1e6 / 3));
        QString failedStep;
        ASSERT_TRUE(configure(unit, c.settings, c.count, failedStep)) << failedStep.toStdString();
        // The unit itself must now hold the filter, rate, channel and count that the configuration
        // sent.
        EXPECT_EQ(caseDriver.unit().sinc3(), c.settings.sinc3);
        EXPECT_EQ(caseDriver.unit().rateIndex(), c.settings.spsSel);
        EXPECT_EQ(caseDriver.unit().channel(), c.settings.ch_sel);
        EXPECT_EQ(caseDriver.unit().streamCount(), c.count);
        bool failed = false;
        ASSERT_EQ(
            readStream(unit, codes.data(), c.count, recordsPerPoll(c.settings.spsSel), failed),
            c.count);
        const auto expected =
            emulatorCodes(c.settings.ch_sel, c.settings.spsSel, c.settings.sinc3, c.count);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), codes.begin()))
            << c.settings.spsSel;
        EXPECT_TRUE(unit.StopSampling());
        // Each case builds its own clock, driver and TADC, so no state carries from one case to
        // the next.
        unit.CloseUnit();
    }
}

TEST_F(UnitSequence, AStoppedStreamLeavesNothingForTheNextCommand)
{
    // 0.1 ms per driver call, so the stream is only a little ahead when it is stopped.
    clock.setStepPerReading(100000);
    QString failedStep;
    ASSERT_TRUE(configure(adc, AdUnitSettings{}, 262144, failedStep));
    bool failed = false;
    readStream(adc, codes.data(), 1024, 128, failed);
    ASSERT_TRUE(adc.StopSampling());
    EXPECT_FALSE(driver.unit().streaming());
    EXPECT_TRUE(adc.CheckUnit()); // its purge drops the records still queued
    TADC::ReplyText version = {};
    EXPECT_TRUE(adc.QueryVersion(version));
    EXPECT_STREQ(version, "V1.02");
}

TEST_F(UnitSequence, EachFaultGivesItsFalseResult)
{
    struct Case
    {
        const char* name;
        void (*inject)(EmulatorFaults&);
        const char* failedStep; // nullptr: the configuration succeeds and the read fails
    };
    // Configuration faults must fail at the named step. The last two cases, a record without CR at
    // record 300 and an unplug after 500 records, let the configuration succeed and fail the read
    // instead.
    const Case cases[] = {
        {"absent", [](EmulatorFaults& f) { f.absent = true; }, "OpenUnit"},
        {"silent", [](EmulatorFaults& f) { f.silent = true; }, "CheckUnit"},
        {"NG to ?", [](EmulatorFaults& f) { f.refusedCommand = "?"; }, "CheckUnit"},
        {"NG to S5", [](EmulatorFaults& f) { f.refusedCommand = "S5"; }, "filter"},
        {"NG to FX", [](EmulatorFaults& f) { f.refusedCommand = "FX"; }, "SetRate"},
        {"NG to U?", [](EmulatorFaults& f) { f.refusedCommand = "U?"; }, "QueryUnitName"},
        {"another model", [](EmulatorFaults& f) { f.modelName = "KVX2100M"; }, "QueryUnitName"},
        {"NG to V?", [](EmulatorFaults& f) { f.refusedCommand = "V?"; }, "QueryVersion"},
        {"record without CR", [](EmulatorFaults& f) { f.recordWithoutCr = 300; }, nullptr},
        {"unplugged", [](EmulatorFaults& f) { f.unplugAfterRecords = 500; }, nullptr},
    };
    for (const Case& c : cases) {
        TestClock caseClock;
        caseClock.setStepPerReading(1000000);
        EmulatedFtDriver caseDriver(DefaultEmulatedSignal(), caseClock);
        // The fault is set on the unit before the TADC opens it.
        c.inject(caseDriver.unit().faults());
        TADC unit(caseDriver);
        QString failedStep;
        const bool configured = configure(unit, AdUnitSettings{}, 4096, failedStep);
        if (c.failedStep != nullptr) {
            EXPECT_FALSE(configured) << c.name;
            EXPECT_EQ(failedStep, QString::fromLatin1(c.failedStep)) << c.name;
            continue;
        }
        ASSERT_TRUE(configured) << c.name << " " << failedStep.toStdString();
        bool failed = false;
        const int32_t received = readStream(unit, codes.data(), 4096, 128, failed);
        EXPECT_TRUE(failed) << c.name;
        // The read must stop short of the full 4096 codes.
        EXPECT_LT(received, 4096) << c.name;
        // The codes delivered before the fault are the unit's own.
        const auto expected = emulatorCodes(0, 16, false, received);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), codes.begin())) << c.name;
    }
}

TEST_F(UnitSequence, AnUnpluggedUnitLeavesTheLinkClosedAndCannotBeOpenedAgain)
{
    clock.setStepPerReading(1000000);
    driver.unit().faults().unplugAfterRecords = 200;
    QString failedStep;
    ASSERT_TRUE(configure(adc, AdUnitSettings{}, 4096, failedStep));
    bool failed = false;
    readStream(adc, codes.data(), 4096, 128, failed);
    ASSERT_TRUE(failed);
    // Once the unit is unplugged, StopSampling fails. OpenUnit keeps failing until plugIn, after
    // which both opening and CheckUnit succeed.
    EXPECT_FALSE(adc.StopSampling());
    adc.CloseUnit(); // its purge fails and closes the device
    EXPECT_FALSE(adc.isOpen());
    EXPECT_FALSE(driver.isOpen());
    EXPECT_FALSE(adc.OpenUnit());
    driver.unit().plugIn();
    EXPECT_TRUE(adc.OpenUnit());
    EXPECT_TRUE(adc.CheckUnit());
}

} // namespace
} // namespace korvex
