// SPDX-License-Identifier: GPL-3.0-or-later
#include "CollectingConsumer.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include "app/measurement/RecordingEngine.h"
#include "core/MeasureData.h"
#include "recording/InputFiles.h"
#include "recording/RampCheck.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/EmulatorClock.h"
#include "unit_link/TADC.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace korvex {
namespace {

EmulatedSignal signalOf(const char* text)
{
    EmulatedSignal signal;
    QString error;
    EXPECT_TRUE(ParseEmulatedSignal(QString::fromLatin1(text), signal, error))
        << error.toStdString();
    return signal;
}

// The emulated unit on a test clock that moves 0.2 ms at every driver call, with a real
// unit's restart delay: a recording runs through its polls as in the program, but at once.
class RecordingEngineTest : public ::testing::Test
{
protected:
    // The members are constructed in declaration order, so the clock exists before the driver
    // takes it, the driver before the unit, and the unit before the engine.
    explicit RecordingEngineTest(const char* signal = "ramp")
        : driver(signalOf(signal), clock), unit(driver), engine(unit)
    {
        clock.setStepPerReading(200'000);
        driver.unit().setRestartDelay(true);
    }

    RecordingRequest request(const QString& name, int64_t samples)
    {
        RecordingRequest r;
        r.path = folder.path(name);
        r.unit.spsSel = 16;
        r.sampleLimit = samples;
        return r;
    }

    // Polls to the end, within a bound far above what the recording needs.
    void runToEnd()
    {
        QElapsedTimer since;
        since.start();
        // The bound is 120 s of real time; a recording that is still running afterwards fails the
        // assertion below.
        while (engine.recording() && since.elapsed() < 120'000)
            engine.Poll();
        ASSERT_FALSE(engine.recording());
    }

    CollectingConsumer readBack(const QString& name)
    {
        std::string error;
        CollectingConsumer file;
        const auto source = OpenInputFile(folder.path(name), {}, 1.0, error);
        EXPECT_TRUE(source) << error;
        if (source) {
            EXPECT_TRUE(source->deliver(file, error)) << error;
        }
        return file;
    }

    test::TempFolder folder;
    TestClock clock;
    EmulatedFtDriver driver;
    TADC unit;
    RecordingEngine engine;
};

TEST_F(RecordingEngineTest, RecordsBackToBackRunsWithoutLosingOrRepeatingASampleInsideThem)
{
    // Two whole runs plus 1000 samples give three runs joined by two restarts.
    const int64_t samples = 2 * kRunSamples + 1000;
    CollectingConsumer live;
    RampCheck ramp;
    engine.addConsumer(&live);
    engine.addConsumer(&ramp);
    QString error;
    ASSERT_TRUE(engine.Start(request(QStringLiteral("ramp.flac"), samples), error))
        << error.toStdString();
    runToEnd();
    EXPECT_EQ(engine.end(), RecordingEnd::Completed);
    EXPECT_EQ(engine.progress().samples, samples);
    EXPECT_EQ(engine.progress().samplesWritten, samples);
    EXPECT_EQ(engine.progress().runs, 3);
    EXPECT_EQ(engine.progress().restarts, 2);
    EXPECT_EQ(live.ends, 1);

    const CollectingConsumer file = readBack(QStringLiteral("ramp.flac"));
    EXPECT_EQ(file.codes, live.codes);
    EXPECT_EQ(file.breaks, (std::vector<int64_t>{kRunSamples, 2 * kRunSamples}));
    EXPECT_EQ(live.breaks, file.breaks);
    EXPECT_TRUE(live.indicesInOrder);
    // Inside a run the ramp steps by one; across each restart it jumps by the samples the
    // unit converted meanwhile: at least its restart delay of 1 ms and a conversion.
    EXPECT_EQ(ramp.breaksInsideRuns(), 0);
    EXPECT_EQ(ramp.restarts(), 2);
    int64_t lost = 0;
    for (int64_t boundary : file.breaks) {
        const auto index = static_cast<size_t>(boundary);
        // Masking to 24 bits lets the ramp wrap. For example, 16777210 followed by 30 gives (30 -
        // 16777210) & 0xFFFFFF = 36, which is 35 samples lost.
        const int64_t jump = (file.codes[index] - file.codes[index - 1]) & 0xFFFFFF;
        EXPECT_GE(jump - 1, 32) << boundary;
        lost += jump - 1;
    }
    EXPECT_EQ(ramp.samplesLostAtRestarts(), lost);
}

TEST_F(RecordingEngineTest, AnUnpluggedUnitEndsTheRecordingWithAReadableFile)
{
    // The unit is unplugged partway through the first of ten runs, and the file must still open
    // with every sample the engine counted.
    driver.unit().faults().unplugAfterRecords = 100'000;
    QString error;
    ASSERT_TRUE(engine.Start(request(QStringLiteral("cut.wav"), 10 * kRunSamples), error));
    runToEnd();
    EXPECT_EQ(engine.end(), RecordingEnd::UnitFailed);
    EXPECT_FALSE(engine.endMessage().isEmpty());
    const CollectingConsumer file = readBack(QStringLiteral("cut.wav"));
    EXPECT_EQ(static_cast<int64_t>(file.codes.size()), engine.progress().samples);
    EXPECT_GT(file.codes.size(), 99'000u);
}

TEST_F(RecordingEngineTest, ASilentUnitEndsTheRecordingAfterTheSilenceLimit)
{
    // 5000 records hold 39 whole reads of 128, which is 4992; the remaining 8 never arrive.
    driver.unit().faults().silentAfterRecords = 5000;
    QString error;
    ASSERT_TRUE(engine.Start(request(QStringLiteral("silent.flac"), 2 * kRunSamples), error));
    runToEnd();
    EXPECT_EQ(engine.end(), RecordingEnd::UnitSilent);
    EXPECT_EQ(engine.progress().samples, 4992); // whole reads of 128 records
    EXPECT_EQ(readBack(QStringLiteral("silent.flac")).codes.size(), 4992u);
}

TEST_F(RecordingEngineTest, AFullDiskEndsTheRecordingAndKeepsWhatWasWritten)
{
    QString error;
    {
        // The limit is scoped so that it is lifted before readBack opens the file.
        const test::FileSizeLimit limit(1'000'000);
        ASSERT_TRUE(engine.Start(request(QStringLiteral("full.wav"), 4 * kRunSamples), error));
        runToEnd();
    }
    EXPECT_EQ(engine.end(), RecordingEnd::DiskFailed);
    EXPECT_TRUE(engine.endMessage().contains(QStringLiteral("書き込み")))
        << engine.endMessage().toStdString();
    const CollectingConsumer file = readBack(QStringLiteral("full.wav"));
    EXPECT_GT(file.codes.size(), 200'000u);
    EXPECT_EQ(static_cast<int64_t>(file.codes.size()), engine.progress().samplesWritten);
}

TEST_F(RecordingEngineTest, AFileThatCannotBeCreatedIsRefusedBeforeTheUnitStarts)
{
    QString error;
    // The folder "none" does not exist inside the temporary folder, so the file cannot be created.
    RecordingRequest r = request(QStringLiteral("none/x.flac"), 1000);
    EXPECT_FALSE(engine.Start(r, error));
    EXPECT_FALSE(error.isEmpty());
    // The unit must not have been started, because the refusal comes before streaming.
    EXPECT_FALSE(driver.unit().streaming());
    EXPECT_FALSE(engine.recording());
}

class ClippedRecordingTest : public RecordingEngineTest
{
protected:
    ClippedRecordingTest() : RecordingEngineTest("dc:3") {}
};

TEST_F(ClippedRecordingTest, ClippedRecordsAreCountedAndDoNotEndTheRecording)
{
    QString error;
    ASSERT_TRUE(engine.Start(request(QStringLiteral("clip.flac"), kRunSamples + 10), error));
    runToEnd();
    EXPECT_EQ(engine.end(), RecordingEnd::Completed);
    EXPECT_EQ(engine.progress().clippedRecords, kRunSamples + 10);
    // Only the first kMaxClipPositions positions are kept, however many records clip. Since every
    // record clips from the start, position 3 is record 3.
    ASSERT_EQ(engine.progress().firstClipped.size(),
              static_cast<size_t>(RecordingEngine::kMaxClipPositions));
    EXPECT_EQ(engine.progress().firstClipped[3], 3);
    EXPECT_EQ(readBack(QStringLiteral("clip.flac")).codes.back(), kMaxCode);
}

} // namespace
} // namespace korvex
