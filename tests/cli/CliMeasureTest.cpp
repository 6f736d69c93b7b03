// SPDX-License-Identifier: GPL-3.0-or-later
// korvex-cli's measure command in this process, on an emulated unit with faults: how a run
// ends on a termination signal and on a unit that falls silent.
#include "cli/CliArguments.h"
#include "cli/Commands.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/EmulatorClock.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace korvex {
namespace {

// A unit on the emulated driver that is asked, in the middle of the start command, to stop
// by a signal: Ctrl-C, a kill, or the terminal of a running measurement closing.
class SignalAtStartDriver : public EmulatedFtDriver
{
public:
    SignalAtStartDriver(const EmulatedSignal& signal, TestClock& clock, int signalNumber)
        : EmulatedFtDriver(signal, clock), m_signalNumber(signalNumber)
    {
    }

    FtStatus write(const uint8_t* bytes, uint32_t count, uint32_t& bytesWritten) override
    {
        const FtStatus status = EmulatedFtDriver::write(bytes, count, bytesWritten);
        const QByteArray frame(reinterpret_cast<const char*>(bytes), static_cast<int>(count));
        frames << frame;
        if (frame.startsWith('A') && frame != "AX\r")
            std::raise(m_signalNumber);
        return status;
    }

    QList<QByteArray> frames;

private:
    int m_signalNumber;
};

// The unit is stopped, then the tool ends with the code shells give a process the signal
// ended: 128 + its number.
TEST(CliMeasure, ATerminationSignalStopsTheUnitAndEndsWithTheShellsCode)
{
    const struct
    {
        int signalNumber;
        int exitCode;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& c : cases) {
        CliArguments arguments;
        QString error;
        ASSERT_TRUE(
            ParseCliArguments({"measure", "--emulated-unit", "--count", "1024"}, arguments, error));
        TestClock clock;
        SignalAtStartDriver driver(DefaultEmulatedSignal(), clock, c.signalNumber);
        testing::internal::CaptureStderr();
        EXPECT_EQ(MeasureWithDriver(arguments, driver), c.exitCode) << c.signalNumber;
        EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStderr()),
                  QStringLiteral("計測中止しました\n"));
        ASSERT_FALSE(driver.frames.isEmpty());
        EXPECT_EQ(driver.frames.last(), QByteArray("AX\r"));
    }
}

TEST(CliMeasure, AUnitThatFallsSilentEndsTheRunWithTheReadError)
{
    CliArguments arguments;
    QString error;
    ASSERT_TRUE(ParseCliArguments({"measure", "--emulated-unit", "--fast", "--count", "4096"},
                                  arguments, error));
    TestClock clock;
    clock.runFree();
    EmulatedFtDriver driver(DefaultEmulatedSignal(), clock);
    driver.unit().faults().silentAfterRecords = 1000;
    QElapsedTimer elapsed;
    elapsed.start();
    testing::internal::CaptureStderr();
    EXPECT_EQ(MeasureWithDriver(arguments, driver), kExitFailure);
    EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStderr()),
              QStringLiteral("計測エラーで終了\n"));
    EXPECT_GE(elapsed.elapsed(), 2000);      // at the fastest rate the limit is two seconds
    EXPECT_FALSE(driver.unit().streaming()); // the stop command went out
}

} // namespace
} // namespace korvex
