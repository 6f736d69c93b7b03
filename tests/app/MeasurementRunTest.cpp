// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusBar.h"
#include "app/TFormMain.h"
#include "graphs/PaintBox.h"
#include "support/EventLoop.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/EmulatorClock.h"
#include "unit_link/RateTables.h"
#include "unit_link/SignalGenerator.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace korvex {
namespace {

EmulatedSignal signalFrom(const char* text)
{
    EmulatedSignal signal;
    QString error;
    EXPECT_TRUE(ParseEmulatedSignal(QString::fromLatin1(text), signal, error))
        << error.toStdString();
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
    FtStatus read(uint8_t* d, uint32_t n, uint32_t& got) override
    {
        return m_inner.read(d, n, got);
    }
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
    std::unique_ptr<TFormMain> openWindow(FtDriver& unit, int32_t count = 4096, int32_t spsSel = 16)
    {
        MainWindowOptions options;
        options.settingsPath = folder.path(QStringLiteral("Korvexini.prf"));
        auto window = std::make_unique<TFormMain>(unit, options);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->state().firstIdle; }, 30000));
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
    // The data is in no file: the title marks it unsaved.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("*Korvex : 無題"));
    EXPECT_EQ(panel(*window, 0), QStringLiteral("KVX2200M/ V1.02/ 31250sps"));
    EXPECT_EQ(panel(*window, 1), QStringLiteral("計測終了しました"));
    EXPECT_TRUE(panel(*window, 2).startsWith(QStringLiteral("最大値：")))
        << panel(*window, 2).toStdString();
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
    // Lines 0.00122 Hz apart: three decimals would not tell them apart.
    EXPECT_EQ(panel(*window, 2),
              QStringLiteral("Δｆ= 0.0012Hz / 絶対値[dBV] 表示 / 窓関数=ハニング窓"));
    // The readout's frequency and the FFT file's lines carry as many decimals.
    EXPECT_EQ(window->EditPeakHz->text().section(QLatin1Char('.'), 1).size(), 4);
}

TEST_F(MeasurementRunTest, ProgressIsShownWhileRunning)
{
    clock.setStepPerReading(100'000); // slow enough to watch
    auto window = openWindow(driver, 65536);
    window->MeasureStartBtn->click();
    ASSERT_TRUE(test::RunEventLoopUntil([&] { return window->state().receivedCount > 0; }, 30000));
    EXPECT_TRUE(window->MeasureProgress->isVisible());
    EXPECT_TRUE(window->LabelMeasureEnd->text().startsWith(QStringLiteral("終了予定\n")));
    EXPECT_TRUE(panel(*window, 2).startsWith(QStringLiteral("データ番号：")));
    EXPECT_FALSE(window->LabelInputClipped->isVisible());
    // The progress, the whole expected end and the clip indicator stay inside the column
    // above the readouts.
    const QRect column(692, 0, 812 - 692, window->GroupBox1->y());
    for (const QWidget* shown : std::initializer_list<const QWidget*>{
             window->MeasureProgress, window->LabelMeasureEnd, window->LabelInputClipped})
        EXPECT_TRUE(column.contains(shown->geometry())) << shown->metaObject()->className();
    window->MeasureStartBtn->click(); // stop
}

// At 1.25 samples per second a run lasts days: a clipped record is shown at once, while the
// run goes on to its end-of-run level warning unless the user stops it.
TEST_F(MeasurementRunTest, AClippedRecordIsShownAtOnceWhileTheRunGoesOn)
{
    clock.setStepPerReading(800'000'000); // each driver call lets one slow record arrive
    EmulatedFtDriver clipping(signalFrom("dc:3.0"), clock);
    auto window = openWindow(clipping, 1024, 0);
    window->MeasureStartBtn->click();
    ASSERT_TRUE(
        test::RunEventLoopUntil([&] { return window->LabelInputClipped->isVisible(); }, 10000));
    EXPECT_TRUE(window->state().measuring);
    EXPECT_LT(window->state().receivedCount, 1024);
    EXPECT_EQ(window->LabelInputClipped->text(), QStringLiteral("入力レベル超過"));
    EXPECT_TRUE(prompt.shown().empty());
    window->MeasureStartBtn->click(); // the user stops to fix the level
    EXPECT_FALSE(window->LabelInputClipped->isVisible());
    EXPECT_EQ(panel(*window, 1), QStringLiteral("計測中止しました"));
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
    const QString target = folder.path(QStringLiteral("missing/run.DTA"));
    window->state().autoSave.DataFileName = target;
    window->MeasureStartBtn->click();
    ASSERT_TRUE(waitUntilIdle(*window));
    EXPECT_TRUE(window->state().dataPresent);
    EXPECT_FALSE(window->state().dataSaved);
    // The box names the file and why it could not be written; the title names no file.
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("データ保存できませんでした\n") + target +
                          QStringLiteral("\nフォルダ ") + folder.path(QStringLiteral("missing")) +
                          QStringLiteral(" がありません")});
    EXPECT_EQ(window->windowTitle(), QStringLiteral("*Korvex : 無題"));
    // The chosen name stays for the next run, which asks nothing new of the settings.
    EXPECT_EQ(window->state().autoSave.DataFileName, target);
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
                     [](EmulatorFaults& f, FaultyStartDriver&) { f.modelName = "KVX2100M"; }, "",
                     ""},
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
    EXPECT_TRUE(panel(*window, 1).isEmpty()); // no longer "計測中です"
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
    ASSERT_TRUE(
        test::RunEventLoopUntil([&] { return window->state().receivedCount > 1000; }, 30000));
    window->MeasureStartBtn->click();
    EXPECT_FALSE(window->state().measuring);
    EXPECT_FALSE(window->state().dataPresent);
    EXPECT_FALSE(driver.unit().streaming());
    EXPECT_EQ(panel(*window, 1), QStringLiteral("計測中止しました"));
    EXPECT_EQ(window->MeasureStartBtn->text(), QStringLiteral("計測開始"));
    EXPECT_EQ(window->EditRMS->text(), QStringLiteral("---"));
    // The discarded samples have no statistics: a click on the status bar shows nothing new.
    const QString details = panel(*window, 2);
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(window->StatusBar1, Qt::LeftButton);
        EXPECT_EQ(panel(*window, 2), details) << click;
    }
}

TEST_F(MeasurementRunTest, AUnitUnpluggedMidRunEndsItWithAnError)
{
    driver.unit().faults().unplugAfterRecords = 1000;
    auto window = openWindow(driver);
    window->MeasureStartBtn->click();
    ASSERT_TRUE(waitUntilIdle(*window));
    EXPECT_EQ(panel(*window, 2), QStringLiteral("計測エラーで終了"));
    EXPECT_TRUE(panel(*window, 1).isEmpty()); // no longer "計測中です"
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
    ASSERT_TRUE(test::RunEventLoopUntil([&] { return window->state().receivedCount > 0; }, 30000));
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

// A noise-free constant input (0.1 V on CH1): summed in single precision its statistics read
// a deviation of 5903 codes and its analysis found a false spectrum of 21.861 uVrms.
TEST_F(MeasurementRunTest, AConstantInputHasNoDeviationAndNoSpectrum)
{
    EmulatedFtDriver constant(signalFrom("dc:0.1"), clock);
    auto window = openWindow(constant, 65536);
    window->state().adSettingsEdit.ch_sel = 1;
    window->MeasureStartBtn->click();
    ASSERT_TRUE(waitUntilIdle(*window));
    const TMeasureState& s = window->state();
    ASSERT_TRUE(s.dataPresent);
    EXPECT_TRUE(
        panel(*window, 2).endsWith(QStringLiteral(" / pp値：0 digit / 標準偏差：0.0 digit")))
        << panel(*window, 2).toStdString();
    EXPECT_EQ(s.codeStdDev, 0.0f);
    EXPECT_EQ(s.meanCode, s.data.codes[0]);
    EXPECT_EQ(s.rmsVolts, 0.0f);
    for (int32_t k = 0; k < s.data.ad_dnum / 2; ++k)
        ASSERT_EQ(s.data.spectrum[k], 0.0f) << k;
    EXPECT_EQ(window->EditRMS->text(), QStringLiteral("0.000"));
    EXPECT_EQ(window->LabelRMS->text(), QStringLiteral("nVrms"));
}

TEST_F(MeasurementRunTest, ReturnPressesTheFocusedButton)
{
    auto window = openWindow(driver, 1024);
    ASSERT_TRUE(window->MeasureStartBtn->hasFocus());
    QTest::keyClick(window->MeasureStartBtn, Qt::Key_Return);
    EXPECT_TRUE(window->state().measuring);
    ASSERT_TRUE(waitUntilIdle(*window));
    const QString peak = window->EditPeakHz->text();
    window->PeakFwdBtn->setFocus();
    QTest::keyClick(window->PeakFwdBtn, Qt::Key_Return);
    EXPECT_NE(window->EditPeakHz->text(), peak);
    QTest::keyClick(window->PeakBackBtn, Qt::Key_Enter);
    EXPECT_EQ(window->EditPeakHz->text(), peak);
}

// An edit shows its whole text when the text need not scroll: with the cursor at the end it
// stands where it stood with the cursor at the start. (The edit scrolls as soon as the text
// and its cursor do not fit inside its frame and padding.)
void expectWholeTextShown(QLineEdit* edit)
{
    auto cursorX = [edit](int position) {
        edit->setCursorPosition(position);
        edit->grab(); // the edit scrolls its text when it paints
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int end = cursorX(static_cast<int>(edit->text().size()));
    const int start = cursorX(0);
    EXPECT_EQ(end - start, edit->fontMetrics().horizontalAdvance(edit->text()))
        << edit->text().toStdString() << " scrolls";
    EXPECT_GE(start, 0) << edit->text().toStdString();
    EXPECT_LT(end, edit->width()) << edit->text().toStdString();
}

// An 8-digit code label beside the waveform and the widest peak readouts fit their places
// in the design font's stand-in, as they did in the design font.
TEST_F(MeasurementRunTest, TheWidestNumbersFitTheirControls)
{
    // 0.5 V is code 10066330; a tone near half the rate puts the peak at 15594.482 Hz.
    EmulatedFtDriver wide(signalFrom("dc:0.5,sine:15594.48:0.1"), clock);
    auto window = openWindow(wide, 1024);
    window->MeasureStartBtn->click();
    ASSERT_TRUE(waitUntilIdle(*window));
    ASSERT_TRUE(window->state().dataPresent);

    const QLabel* top = window->LabelVoltmax;
    EXPECT_EQ(top->text().size(), 8) << top->text().toStdString();
    EXPECT_TRUE(top->isVisible());
    EXPECT_TRUE(window->ClientArea->rect().contains(top->geometry()));
    EXPECT_GE(top->width(), top->fontMetrics().horizontalAdvance(top->text()));
    EXPECT_LT(top->geometry().right(), window->PaintBox3->x());

    EXPECT_TRUE(window->EditPeakHz->text().startsWith(QStringLiteral("15594.48")))
        << window->EditPeakHz->text().toStdString();
    expectWholeTextShown(window->EditPeakHz);
    for (const char* widest : {"15624.881", "1000.047", "3009.796"}) {
        window->EditPeakHz->setText(QString::fromLatin1(widest));
        expectWholeTextShown(window->EditPeakHz);
    }
    window->EditPeakVolt->setText(QStringLiteral("999.999"));
    expectWholeTextShown(window->EditPeakVolt);
    window->EditPeakdB->setText(QStringLiteral("-180.00"));
    expectWholeTextShown(window->EditPeakdB);
    window->EditRMS->setText(QStringLiteral("999.999"));
    expectWholeTextShown(window->EditRMS);
}

// On the logarithmic axis the frequency labels stand apart ("0.1Hz" then "2", "10kHz" then
// "16"), not run together.
TEST_F(MeasurementRunTest, FrequencyLabelsDoNotTouch)
{
    auto window = openWindow(driver);
    std::vector<QRect> shown;
    for (const QLabel* label : window->freqLabels) {
        if (label->isVisible())
            shown.push_back(label->geometry());
    }
    ASSERT_GE(shown.size(), 10u);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i].left(), shown[i - 1].right() + 1) << i;
}

} // namespace
} // namespace korvex
