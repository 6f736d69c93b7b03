#include "app/StatusBar.h"
#include "app/TFormMain.h"
#include "support/EventLoop.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/EmulatorClock.h"
#include "unit_link/RateTables.h"
#include "unit_link/SignalGenerator.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace korvex {
namespace {

EmulatedSignal signalFrom(const char* text)
{
    EmulatedSignal signal;
    QString error;
    EXPECT_TRUE(ParseEmulatedSignal(QString::fromLatin1(text), signal, error)) << error.toStdString();
    return signal;
}

// Passes every call to the emulated unit, but can refuse the write of the start command, as a
// link failing at that moment would.
class FaultyStartDriver final : public FtDriver
{
public:
    explicit FaultyStartDriver(FtDriver& inner) : m_inner(inner) {}

    FtStatus open(int32_t n) override { return m_inner.open(n); }
    FtStatus setUsbParameters(uint32_t in, uint32_t out) override
    {
        return m_inner.setUsbParameters(in, out);
    }
    FtStatus purge(uint32_t mask) override { return m_inner.purge(mask); }
    FtStatus getQueueStatus(uint32_t& rx) override { return m_inner.getQueueStatus(rx); }
    FtStatus read(uint8_t* d, uint32_t n, uint32_t& got) override { return m_inner.read(d, n, got); }
    FtStatus write(const uint8_t* bytes, uint32_t count, uint32_t& written) override
    {
        const bool startCommand = count > 1 && bytes[0] == 'A' && bytes[1] != 'X';
        if (startCommand && refuseStart) {
            written = 0;
            return kFtIoError;
        }
        if (count >= 2 && bytes[0] == 'A' && bytes[1] == 'X' && onStop)
            onStop();
        return m_inner.write(bytes, count, written);
    }
    FtStatus close() override { return m_inner.close(); }

    bool refuseStart = false;
    std::function<void()> onStop;

private:
    FtDriver& m_inner;
};

class MeasurementRunTest : public ::testing::Test
{
protected:
    // Each driver call lets 5 ms pass, more than a poll's records take at the fastest rate.
    void SetUp() override { clock.setStepPerReading(5'000'000); }

    // A window after its first idle pass, set to measure `count` samples at `spsSel`.
    std::unique_ptr<TFormMain> openWindow(FtDriver& unit, int32_t count = 4096,
                                          int32_t spsSel = 16)
    {
        MainWindowOptions options;
        options.settingsPath = folder.path(QStringLiteral("Korvexini.prf"));
        auto window = std::make_unique<TFormMain>(unit, options);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->state().firstIdle; }, 2000));
        window->state().settings.DataCountMax = count;
        window->state().adSettingsEdit.spsSel = spsSel;
        return window;
    }

    static bool waitUntilIdle(TFormMain& window)
    {
        return test::RunEventLoopUntil([&] { return !window.state().measuring; }, 30000);
    }

    static QString panel(const TFormMain& window, int index)
    {
        return window.StatusBar1->panelText(index);
    }

    test::RecordingPrompt prompt;
    test::TempFolder folder;
    TestClock clock;
    EmulatedFtDriver driver{DefaultEmulatedSignal(), clock};
};

TEST_F(MeasurementRunTest, AFastestRateRunShowsItsResults)
{
    auto window = openWindow(driver);
    window->MeasureStartBtn->click();
    EXPECT_TRUE(window->state().measuring);
    EXPECT_EQ(window->MeasureStartBtn->text(), QStringLiteral("計測中止"));
    EXPECT_FALSE(window->PeakFwdBtn->isEnabled());
    EXPECT_EQ(panel(*window, 1), QStringLiteral("計測中です"));
    ASSERT_TRUE(waitUntilIdle(*window));

    const TMeasureState& s = window->state();
    EXPECT_TRUE(prompt.shown().empty());
    EXPECT_TRUE(s.dataPresent);
    EXPECT_FALSE(s.dataSaved);
    ASSERT_EQ(s.data.ad_dnum, 4096);
    EXPECT_EQ(s.data.spsSel, 16);
    // Every sample arrived, in order, exactly as the unit produced it.
    SignalGenerator expected(DefaultEmulatedSignal(), 0, RatePeriod(16, false));
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(s.data.codes[i], expected.nextCode()) << i;
    EXPECT_FALSE(driver.unit().streaming());

    EXPECT_EQ(window->MeasureStartBtn->text(), QStringLiteral("計測開始"));
    EXPECT_TRUE(window->PeakFwdBtn->isEnabled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : Untitled"));
    EXPECT_EQ(panel(*window, 0), QStringLiteral("KVX2200M/ V1.02/ 31250sps"));
    EXPECT_EQ(panel(*window, 1), QStringLiteral("計測終了しました"));
    EXPECT_TRUE(panel(*window, 2).startsWith(QStringLiteral("最大値："))) << panel(*window, 2).toStdString();
    // A 1 V peak tone under the Hanning window without correction: 0.707 x 0.612 = 0.433 V.
    EXPECT_EQ(window->EditRMS->text(), QStringLiteral("0.433"));
    EXPECT_EQ(window->LabelRMS->text(), QStringLiteral("Vrms"));
    EXPECT_EQ(window->LabelPeakVolt->text(), QStringLiteral("mVrms"));
    EXPECT_EQ(window->LabelPeakdB->text(), QStringLiteral("dBV"));
    const double peakHz = window->EditPeakHz->text().toDouble();
    EXPECT_NEAR(peakHz, 1000.0, s.data.deltaF);
    EXPECT_FALSE(window->MeasureProgress->isVisible());
}

TEST_F(MeasurementRunTest, ASlowRateRunTakesOneRecordPerPoll)
{
    clock.setStepPerReading(800'000'000); // each driver call lets 800 ms pass
    auto window = openWindow(driver, 1024, 0);
    window->MenuMeasureStart->trigger();
    ASSERT_TRUE(waitUntilIdle(*window));
    const TMeasureState& s = window->state();
    ASSERT_TRUE(s.dataPresent);
    EXPECT_EQ(s.data.ad_dnum, 1024);
    EXPECT_FLOAT_EQ(s.data.deltaF, 1000.0f / (800.0f * 1024.0f));
    EXPECT_EQ(panel(*window, 0), QStringLiteral("KVX2200M/ V1.02/ 1.25sps"));
    window->StatusBar1Click();
    EXPECT_EQ(panel(*window, 2),
              QStringLiteral("Δｆ= 0.001Hz / 絶対値[dBV] 表示 / 窓関数=ハニング窓"));
}

TEST_F(MeasurementRunTest, ProgressIsShownWhileRunning)
{
    clock.setStepPerReading(100'000); // slow enough to watch
    auto window = openWindow(driver, 65536);
    window->MeasureStartBtn->click();
    ASSERT_TRUE(test::RunEventLoopUntil([&] { return window->state().receivedCount > 0; }, 5000));
    EXPECT_TRUE(window->MeasureProgress->isVisible());
    EXPECT_TRUE(window->LabelMeasureEnd->text().startsWith(QStringLiteral("終了予定 ")));
    EXPECT_TRUE(panel(*window, 2).startsWith(QStringLiteral("データ番号：")));
    window->MeasureStartBtn->click(); // stop
}

TEST_F(MeasurementRunTest, AutomaticSaveWritesTheDataFileAndNamesItInTheTitle)
{
    auto window = openWindow(driver);
    window->state().autoSave.fSaveDataFile = 1;
    window->state().autoSave.DataFileName = folder.path(QStringLiteral("run.DTA"));
    window->MeasureStartBtn->click();
    ASSERT_TRUE(waitUntilIdle(*window));
    EXPECT_TRUE(window->state().dataSaved);
    EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("run.DTA"))));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : run.DTA"));
    EXPECT_FALSE(window->state().autoSave.StartDateTime.isEmpty());
}

TEST_F(MeasurementRunTest, AutomaticSaveWithoutAFileNameSavesNothing)
{
    auto window = openWindow(driver);
    window->state().autoSave.fSaveDataFile = 1;
    window->MeasureStartBtn->click();
    ASSERT_TRUE(waitUntilIdle(*window));
    EXPECT_TRUE(window->state().dataPresent);
    EXPECT_FALSE(window->state().dataSaved);
    EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(MeasurementRunTest, AFailedAutomaticSaveKeepsTheDataShownAndSaysSo)
{
    auto window = openWindow(driver);
    window->state().autoSave.fSaveDataFile = 1;
    window->state().autoSave.DataFileName = folder.path(QStringLiteral("missing/run.DTA"));
    window->MeasureStartBtn->click();
    ASSERT_TRUE(waitUntilIdle(*window));
    EXPECT_TRUE(window->state().dataPresent);
    EXPECT_FALSE(window->state().dataSaved);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("データ保存できませんでした")});
}

struct StartFailure
{
    const char* name;
    std::function<void(EmulatorFaults&, FaultyStartDriver&)> arrange;
    const char* message;   // empty: no message box
    const char* unitPanel; // empty: panel 0 left as it was
};

class MeasurementStartFailure : public MeasurementRunTest,
                                public ::testing::WithParamInterface<StartFailure>
{
};

TEST_P(MeasurementStartFailure, IsReportedAndLeavesTheWindowIdle)
{
    FaultyStartDriver faulty(driver);
    GetParam().arrange(driver.unit().faults(), faulty);
    auto window = openWindow(faulty);
    window->MeasureStartBtn->click();

    const TMeasureState& s = window->state();
    EXPECT_FALSE(s.measuring);
    EXPECT_FALSE(s.unitReady);
    EXPECT_FALSE(s.dataPresent);
    EXPECT_EQ(window->MeasureStartBtn->text(), QStringLiteral("計測開始"));
    EXPECT_TRUE(window->PeakFwdBtn->isEnabled());
    const QString message = QString::fromUtf8(GetParam().message);
    if (message.isEmpty()) {
        EXPECT_TRUE(prompt.shown().empty());
    } else {
        ASSERT_EQ(prompt.shown().size(), 1u);
        EXPECT_EQ(prompt.shown()[0].text, message);
        EXPECT_EQ(prompt.shown()[0].icon, PromptIcon::Error);
    }
    EXPECT_EQ(panel(*window, 0), QString::fromUtf8(GetParam().unitPanel));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MeasurementStartFailure,
    ::testing::Values(
        StartFailure{"NotFound", [](EmulatorFaults& f, FaultyStartDriver&) { f.absent = true; },
                     "KVX2200Mが見つかりませんでした", "KVX2200Mが見つかりませんでした"},
        StartFailure{"NoResponse", [](EmulatorFaults& f, FaultyStartDriver&) { f.silent = true; },
                     "KVX2200Mが応答しませんでした", "KVX2200M応答しませんでした"},
        StartFailure{"AnotherModel",
                     [](EmulatorFaults& f, FaultyStartDriver&) { f.modelName = "KVX2100M"; },
                     "", ""},
        StartFailure{"RateRefused",
                     [](EmulatorFaults& f, FaultyStartDriver&) { f.refusedCommand = "FX"; }, "",
                     ""},
        StartFailure{"StartRefused",
                     [](EmulatorFaults&, FaultyStartDriver& d) { d.refuseStart = true; },
                     "コマンド送信エラーです", "コマンド送信エラーです"}),
    [](const ::testing::TestParamInfo<StartFailure>& info) { return info.param.name; });

TEST_F(MeasurementRunTest, AClippedInputGivesTheLevelWarningAndNoData)
{
    EmulatedFtDriver clipping(signalFrom("sine:1000:3.0"), clock);
    auto window = openWindow(clipping);
    window->MeasureStartBtn->click();
    ASSERT_TRUE(waitUntilIdle(*window));
    const QString warning = QStringLiteral("入力信号レベルが適正範囲からはずれています");
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].text, warning);
    EXPECT_EQ(prompt.shown()[0].icon, PromptIcon::Warning);
    EXPECT_EQ(panel(*window, 2), warning);
    EXPECT_FALSE(window->state().dataPresent);
    EXPECT_EQ(window->state().data.ad_dnum, 0);
    EXPECT_EQ(window->EditRMS->text(), QStringLiteral("---"));
    EXPECT_EQ(window->EditPeakVolt->text(), QStringLiteral("---"));
}

TEST_F(MeasurementRunTest, TheUserStopDropsTheSamples)
{
    clock.setStepPerReading(500'000); // a 262144-sample run lasts tens of seconds here
    auto window = openWindow(driver, 262144);
    window->MeasureStartBtn->click();
    ASSERT_TRUE(test::RunEventLoopUntil([&] { return window->state().receivedCount > 1000; }, 5000));
    window->MeasureStartBtn->click();
    EXPECT_FALSE(window->state().measuring);
    EXPECT_FALSE(window->state().dataPresent);
    EXPECT_FALSE(driver.unit().streaming());
    EXPECT_EQ(panel(*window, 1), QStringLiteral("計測中止しました"));
    EXPECT_EQ(window->MeasureStartBtn->text(), QStringLiteral("計測開始"));
    EXPECT_EQ(window->EditRMS->text(), QStringLiteral("---"));
}

TEST_F(MeasurementRunTest, AUnitUnpluggedMidRunEndsItWithAnError)
{
    driver.unit().faults().unplugAfterRecords = 1000;
    auto window = openWindow(driver);
    window->MeasureStartBtn->click();
    ASSERT_TRUE(waitUntilIdle(*window));
    EXPECT_EQ(panel(*window, 2), QStringLiteral("計測エラーで終了"));
    EXPECT_EQ(window->state().data.ad_dnum, 0);
    EXPECT_FALSE(window->state().dataPresent);
    EXPECT_EQ(window->MeasureStartBtn->text(), QStringLiteral("計測開始"));
}

TEST_F(MeasurementRunTest, ClosingDuringARunStopsTheUnitBeforeTheSettingsAreWritten)
{
    clock.setStepPerReading(500'000); // a 262144-sample run lasts tens of seconds here
    FaultyStartDriver watched(driver);
    bool settingsExistedAtStop = true;
    watched.onStop = [&] {
        settingsExistedAtStop = QFileInfo::exists(folder.path(QStringLiteral("Korvexini.prf")));
    };
    auto window = openWindow(watched, 262144);
    window->MeasureStartBtn->click();
    ASSERT_TRUE(test::RunEventLoopUntil([&] { return window->state().receivedCount > 0; }, 5000));
    QFile::remove(folder.path(QStringLiteral("Korvexini.prf")));
    window->close();
    EXPECT_FALSE(driver.unit().streaming());
    EXPECT_FALSE(settingsExistedAtStop);
    EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("Korvexini.prf"))));
}

TEST_F(MeasurementRunTest, ClosingWhileTheUnitIsBeingSetUpWaitsForTheSetUp)
{
    driver.unit().faults().silent = true; // the check waits its full time-out for a reply
    auto window = openWindow(driver);
    QTimer::singleShot(20, window.get(), [&] { window->close(); });
    bool openWhenTheStartFailed = false;
    prompt.onShown = [&] { openWhenTheStartFailed = window->isVisible(); };
    window->MeasureStartBtn->click();
    // The close came inside the unit check's wait; it took effect once the start had ended.
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("KVX2200Mが応答しませんでした")});
    EXPECT_TRUE(openWhenTheStartFailed);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->state().measuring);
    EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("Korvexini.prf"))));
}

TEST_F(MeasurementRunTest, StatusBarClicksToggleResolutionAndStatistics)
{
    auto window = openWindow(driver);
    window->MeasureStartBtn->click();
    ASSERT_TRUE(waitUntilIdle(*window));
    const QString statistics = panel(*window, 2);
    QTest::mouseClick(window->StatusBar1, Qt::LeftButton);
    EXPECT_EQ(panel(*window, 2),
              QStringLiteral("Δｆ= 7.629Hz / 絶対値[dBV] 表示 / 窓関数=ハニング窓"));
    QTest::mouseClick(window->StatusBar1, Qt::LeftButton);
    EXPECT_EQ(panel(*window, 2), statistics);
}

TEST_F(MeasurementRunTest, PeakSteppingMovesLineByLineAndStopsAtTheEnds)
{
    auto window = openWindow(driver, 1024);
    window->MeasureStartBtn->click();
    ASSERT_TRUE(waitUntilIdle(*window));
    const double step = window->state().data.deltaF;
    const double peak = window->EditPeakHz->text().toDouble();
    window->PeakFwdBtn->click();
    EXPECT_NEAR(window->EditPeakHz->text().toDouble(), peak + step, 0.001);
    for (int i = 0; i < 600; ++i)
        window->PeakFwdBtn->click();
    EXPECT_NEAR(window->EditPeakHz->text().toDouble(), 511 * step, 0.001); // n/2 - 1
    for (int i = 0; i < 600; ++i)
        window->PeakBackBtn->click();
    EXPECT_NEAR(window->EditPeakHz->text().toDouble(), step, 0.001); // line 1
}

} // namespace
} // namespace korvex
