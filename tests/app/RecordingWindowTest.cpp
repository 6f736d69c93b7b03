// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowOnEmulatedUnit.h"

#include "app/TFormMetrics.h"
#include "app/TFormRecording.h"
#include "recording/InputFiles.h"

#include <QDoubleSpinBox>
#include <QMenu>
#include <QRadioButton>

#include <cmath>

namespace korvex {
namespace {

// The base fixture supplies the main window on the emulated unit, the temporary folder, the
// recorded prompts and the helpers for loading data.
class RecordingWindowTest : public test::WindowOnEmulatedUnit
{
protected:
    // Returns null if triggering the menu created no recording window.
    TFormRecording* open()
    {
        window->MenuMeasureRecording->trigger();
        return window->findChild<TFormRecording*>();
    }

    // Records `seconds` of samples into `name` through the window's controls.
    TFormRecording* record(const QString& name, double seconds)
    {
        TFormRecording* recording = open();
        recording->EditFile->setText(folder.path(name));
        recording->RadioDuration->setChecked(true);
        recording->SpinDuration->setValue(seconds);
        recording->StartBtn->click();
        EXPECT_TRUE(recording->engine().recording());
        return recording;
    }
};

TEST_F(RecordingWindowTest, RecordsToAFileWhileTheMeasurementCommandsAreLocked)
{
    EXPECT_EQ(window->MenuMeasureRecording->text(), QStringLiteral("連続記録"));
    TFormRecording* recording = record(QStringLiteral("window.flac"), 1.0);
    ASSERT_NE(recording, nullptr);
    EXPECT_TRUE(recording->isWindow());
    EXPECT_FALSE(recording->isModal());
    EXPECT_FALSE(window->MeasureStartBtn->isEnabled());
    // Only a measurement start is locked in the 計測 menu: the analysis windows stay at hand.
    EXPECT_TRUE(window->MenuMeasure->menuAction()->isEnabled());
    EXPECT_FALSE(window->MenuMeasureStart->isEnabled());
    EXPECT_FALSE(window->MenuFile->menuAction()->isEnabled());
    EXPECT_FALSE(recording->EditFile->isEnabled());

    ASSERT_TRUE(test::RunEventLoopUntil([&] { return !recording->engine().recording(); }, 60000));
    EXPECT_EQ(recording->engine().end(), RecordingEnd::Completed);
    EXPECT_TRUE(window->MeasureStartBtn->isEnabled());
    EXPECT_TRUE(window->MenuMeasure->menuAction()->isEnabled());
    // 1000 ms / 0.032f, with the float widened to double, is just under 31250; llround brings it
    // back to 31250 samples.
    const int64_t expected = std::llround(1.0 * 1000.0 / static_cast<double>(0.032f));
    EXPECT_EQ(recording->LabelSamples->text(), QString::number(expected));
    EXPECT_EQ(recording->LabelRuns->text(), QStringLiteral("1"));

    std::string error;
    const auto file = OpenInputFile(folder.path(QStringLiteral("window.flac")), {}, 1.0, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->sampleCount(), expected);
    // The file read back holds exactly the counted samples and carries the recording mark.
    EXPECT_TRUE(file->info().korvexRecording);
}

TEST_F(RecordingWindowTest, AWindowOfTheRecordingLoadsAsThePresentData)
{
    window->state().settings.DataCountMax = 4096;
    TFormRecording* recording = record(QStringLiteral("load.wav"), 1.0);
    ASSERT_TRUE(test::RunEventLoopUntil([&] { return !recording->engine().recording(); }, 60000));
    // Half a second in is llround(500 / 0.032f) = 15625 samples, the same first sample the file is
    // read from below.
    recording->SpinLoadFrom->setValue(0.5);
    recording->LoadBtn->click();
    ASSERT_TRUE(window->state().dataPresent);
    EXPECT_EQ(window->state().data.ad_dnum, 4096);

    std::string error;
    const int64_t first = std::llround(0.5 * 1000.0 / static_cast<double>(0.032f));
    const auto file =
        OpenInputFile(folder.path(QStringLiteral("load.wav")), {first, 4096}, 1.0, error);
    ASSERT_TRUE(file) << error;
    // Collects the raw codes in order, so the window's data can be compared sample for sample with
    // the file.
    struct Codes : SampleConsumer
    {
        void begin(const SampleStreamFormat&) override {}
        void consume(const SampleBlock& b) override
        {
            codes.insert(codes.end(), b.codes, b.codes + b.count);
        }
        std::vector<int32_t> codes;
    } fromFile;
    ASSERT_TRUE(file->deliver(fromFile, error));
    EXPECT_EQ(codes(), fromFile.codes);
    // The loaded data takes its resolution from the recording's rate: 31250 / 4096 Hz.
    EXPECT_FLOAT_EQ(window->state().data.deltaF, static_cast<float>(31250.0 / 4096.0));
}

TEST_F(RecordingWindowTest, TheDataLoadCommandTakesARecordingAndSaysWhyOneIsRefused)
{
    window->state().settings.DataCountMax = 8192;
    TFormRecording* recording = record(QStringLiteral("menu.flac"), 1.0);
    ASSERT_TRUE(test::RunEventLoopUntil([&] { return !recording->engine().recording(); }, 60000));
    loadData(folder.path(QStringLiteral("menu.flac")));
    ASSERT_TRUE(window->state().dataPresent);
    EXPECT_EQ(window->state().data.ad_dnum, 8192);
    // Opened as a file given to the program, it loads the same way, and a later save goes to
    // a data file beside it, never into it.
    window->state().dataPresent = false;
    prompt.clear();
    // Opening the file directly must show no prompt at all.
    window->openFile(folder.path(QStringLiteral("menu.flac")));
    EXPECT_TRUE(prompt.shown().empty());
    ASSERT_TRUE(window->state().dataPresent);
    EXPECT_EQ(window->state().autoSave.DataFileName, folder.path(QStringLiteral("menu.DTA")));
    // A recording shorter than the data count is refused with its reason, and nothing changes.
    const std::vector<int32_t> before = codes();
    // One second holds 31250 samples, fewer than 65536, so this load must be refused and the
    // earlier data kept.
    window->state().settings.DataCountMax = 65536;
    loadData(folder.path(QStringLiteral("menu.flac")));
    EXPECT_EQ(codes(), before);
    EXPECT_TRUE(prompt.texts().join(QLatin1Char('\n')).contains(QStringLiteral("does not fit")))
        << prompt.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(RecordingWindowTest, TheMetricsWindowFollowsARunningRecording)
{
    window->state().settings.DataCountMax = 16384;
    window->MenuMeasureMetrics->trigger();
    auto* metrics = window->findChild<TFormMetrics*>();
    ASSERT_NE(metrics, nullptr);
    // The text before any recording is kept, so the wait below can tell when the window first
    // shows values from the running recording.
    const QString none = metrics->LabelValues[1]->text();
    TFormRecording* recording = open();
    recording->EditFile->setText(folder.path(QStringLiteral("live.flac")));
    recording->RadioUntilStopped->setChecked(true);
    recording->StartBtn->click();
    ASSERT_TRUE(recording->engine().recording());
    EXPECT_TRUE(
        test::RunEventLoopUntil([&] { return metrics->LabelValues[1]->text() != none; }, 60000));
    recording->StartBtn->click();
    EXPECT_FALSE(recording->engine().recording());
    EXPECT_EQ(recording->engine().end(), RecordingEnd::Stopped);
    EXPECT_TRUE(window->MeasureStartBtn->isEnabled());
}

TEST_F(RecordingWindowTest, ANameCodePage932CannotHoldIsRefused)
{
    TFormRecording* recording = open();
    // The é cannot be held by code page 932, so the start is refused before any recording begins,
    // and the prompt names the encoding.
    recording->EditFile->setText(folder.path(QStringLiteral("記録\u00e9.flac")));
    recording->StartBtn->click();
    EXPECT_FALSE(recording->engine().recording());
    EXPECT_TRUE(prompt.texts().join(QLatin1Char('\n')).contains(QStringLiteral("シフトJIS")))
        << prompt.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace korvex
