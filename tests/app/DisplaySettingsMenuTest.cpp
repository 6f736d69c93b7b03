// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowOnEmulatedUnit.h"

#include "analysis/ColorBox.h"
#include "analysis/RadioGroup.h"
#include "analysis/TFormFFTSetting.h"
#include "app/TFormMetrics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace korvex {
namespace {

class DisplaySettingsMenu : public test::WindowOnEmulatedUnit
{
protected:
    // Nothing is looked up when the base setup has already failed fatally, so one failure does not
    // set off a second one.
    void SetUp() override
    {
        WindowOnEmulatedUnit::SetUp();
        if (HasFatalFailure())
            return;
        // The dialog already exists as a descendant of the window before the menu opens it.
        // findChild locates it by type, so every test works the same dialog instance.
        dialog = window->findChild<TFormFFTSetting*>();
        ASSERT_NE(dialog, nullptr);
    }

    // Opens the dialog from the menu and works it while it is shown.
    void useDialog(const std::function<void(TFormFFTSetting&)>& work)
    {
        bool shown = false;
        // The menu action below returns only after the dialog closes, so this zero-delay timer
        // fires inside the dialog's own event loop. That is how `shown` records whether the dialog
        // was visible when `work` began. Parenting the timer to the dialog ties the callback to
        // the dialog's lifetime.
        QTimer::singleShot(0, dialog, [&] {
            shown = dialog->isVisible();
            work(*dialog);
        });
        // A disabled action ignores trigger(), and the queued work would then never run inside a
        // shown dialog, so this is checked first.
        ASSERT_TRUE(window->MenuDispSetting->isEnabled());
        window->MenuDispSetting->trigger();
        EXPECT_TRUE(shown);
        // `work` must end with Set or Cancel. If it left the dialog open, the dialog would still
        // be visible here.
        EXPECT_FALSE(dialog->isVisible());
    }

    // Copies the bins from 0 up to ad_dnum / 2; for example, 4096 samples give 2048 values. A copy
    // lets a test compare the spectrum before and after a dialog change.
    std::vector<float> spectrum() const
    {
        const TMeasureData& data = window->state().data;
        return {data.spectrum, data.spectrum + data.ad_dnum / 2};
    }

    TFormFFTSetting* dialog = nullptr;
};

TEST_F(DisplaySettingsMenu, AnotherWindowRecomputesTheSpectrumAndTheReadouts)
{
    measure();
    const std::vector<float> hanning = spectrum();
    // The baseline is the Hanning window: 0.707 V x sqrt(0.375) = 0.433 V.
    EXPECT_EQ(window->EditRMS->text(), QStringLiteral("0.433"));
    // Stepping forward moves the peak readout off the tone. A fresh analysis returns it to the
    // largest line, so the frequency text shows whether one happened.
    window->PeakFwdBtn->click();
    const QString steppedHz = window->EditPeakHz->text();

    useDialog([](TFormFFTSetting& d) {
        d.RadioGroup2->item(2)->click(); // Hamming
        d.SetBtn->click();
    });
    EXPECT_EQ(window->state().settings.whichWindowFunc, 2);
    EXPECT_NE(spectrum(), hanning);
    // The tone's RMS under the Hamming window: 0.707 V x sqrt(0.3974) = 0.446 V.
    EXPECT_EQ(window->EditRMS->text(), QStringLiteral("0.446"));
    // The readout is back on the largest line, the tone.
    EXPECT_NE(window->EditPeakHz->text(), steppedHz);
    // The tolerance is one bin width, because the readout sits on a bin rather than exactly on
    // 1000 Hz.
    EXPECT_NEAR(window->EditPeakHz->text().toDouble(), 1000.0, window->state().data.deltaF);
    // Status panel 2 names the window function in use. The streamed text shows the whole panel
    // when the check fails.
    EXPECT_TRUE(panel(2).contains(QStringLiteral("ハミング窓"))) << panel(2).toStdString();
    EXPECT_EQ(window->state().dialogCancelled, 0);
    // Keeping the sample count raises no question, so nothing is recorded by the prompt.
    EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(DisplaySettingsMenu, AColourOrRangeChangeRedrawsWithoutRecomputing)
{
    measure();
    const QRgb red = qRgb(0xFF, 0, 0);
    const QRgb green = qRgb(0, 0xFF, 0);
    // Before the change, the spectrum is drawn in red, and more than 100 red pixels show that a
    // graph is on screen.
    EXPECT_GT(test::PixelsOf(window->PaintBox1->screen(), red), 100);
    window->PeakFwdBtn->click();
    const QString steppedHz = window->EditPeakHz->text();
    const QString steppedVolt = window->EditPeakVolt->text();

    // The colour answer is queued before the dialog opens. The click on the dialog's colour box
    // asks for it, and 0x0000FF00 arrives as the 0x00FF00 checked below.
    prompt.answerColor(0x0000FF00);
    useDialog([](TFormFFTSetting& d) {
        QTest::mouseClick(d.PaintBox1, Qt::LeftButton);
        d.ComboBoxFreqE->setCurrentIndex(6); // 1 kHz
        // setCurrentIndex does not emit activated, which is the signal for a user's pick, so the
        // test emits it to run the dialog's handler. Position 6 in this box is stored as
        // index_FreqE 12.
        emit d.ComboBoxFreqE->activated(6);
        d.SetBtn->click();
    });
    EXPECT_EQ(window->state().settings.PenColorGraph, 0x00FF00);
    EXPECT_EQ(window->state().settings.index_FreqE, 12);
    // Redrawn in the new colour; the readout stays on the line it was moved to, which a new
    // analysis would have put back on the largest line.
    EXPECT_EQ(test::PixelsOf(window->PaintBox1->screen(), red), 0);
    EXPECT_GT(test::PixelsOf(window->PaintBox1->screen(), green), 100);
    EXPECT_EQ(window->EditPeakHz->text(), steppedHz);
    EXPECT_EQ(window->EditPeakVolt->text(), steppedVolt);
    // The panel text is unchanged. Its 7.629 Hz bin width is 31250 / 4096 samples.
    EXPECT_EQ(panel(2), QStringLiteral("Δｆ= 7.629Hz / 絶対値[dBV] 表示 / 窓関数=ハニング窓"));
    // The frequency axis now ends at 1 kHz.
    EXPECT_EQ(window->freqLabels[16]->isVisible(), false);
}

TEST_F(DisplaySettingsMenu, SwitchingToRelativeDecibelsReadsTheShownLineAgain)
{
    measure();
    // Read before stepping, this is the tone's level in dBV, the largest line.
    const double peak = window->EditPeakdB->text().toDouble();
    window->PeakFwdBtn->click();
    const QString steppedHz = window->EditPeakHz->text();
    const double stepped = window->EditPeakdB->text().toDouble();
    EXPECT_EQ(window->LabelPeakdB->text(), QStringLiteral("dBV"));

    useDialog([](TFormFFTSetting& d) {
        // The box starts checked for absolute dBV, as the label check above shows; one click
        // clears it, giving fAbsoGraph 0.
        d.CheckBoxAbsodB->click();
        d.SetBtn->click();
    });
    EXPECT_EQ(window->state().settings.fAbsoGraph, 0);
    EXPECT_EQ(window->LabelPeakdB->text(), QStringLiteral("dB"));
    EXPECT_EQ(window->EditPeakHz->text(), steppedHz);
    // The same line, now relative to the largest line, the tone.
    EXPECT_NEAR(window->EditPeakdB->text().toDouble(), stepped - peak, 0.015);
    EXPECT_TRUE(panel(2).contains(QStringLiteral("相対値[dB] 表示"))) << panel(2).toStdString();
}

TEST_F(DisplaySettingsMenu, ACountChangeDropsUnsavedDataAndKeepsSavedData)
{
    measure();
    const QRgb red = qRgb(0xFF, 0, 0);
    // Position 0 of the count box is 1024 samples, fewer than the 4096 just measured. Because the
    // count changes and the data is unsaved, Set asks before dropping anything.
    const auto chooseFirstCount = [](TFormFFTSetting& d) {
        d.ComboBoxDNum->setCurrentIndex(0);
        d.SetBtn->click();
    };
    // Cancel to the question keeps the data and every setting as they were.
    useDialog(chooseFirstCount);
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].kind, QStringLiteral("okcancel"));
    EXPECT_EQ(prompt.shown()[0].text,
              QStringLiteral("データを保存していませんが、破棄してもいいですか？"));
    EXPECT_TRUE(window->state().dataPresent);
    // A cancelled question also leaves the count setting untouched, not just the data.
    EXPECT_EQ(window->state().settings.DataCountMax, 4096);
    EXPECT_GT(test::PixelsOf(window->PaintBox1->screen(), red), 100);

    // From here on, the recorded prompt answers the question with OK.
    prompt.answerYes(true);
    useDialog(chooseFirstCount);
    EXPECT_FALSE(window->state().dataPresent);
    EXPECT_EQ(window->state().data.ad_dnum, 0);
    EXPECT_EQ(window->state().settings.DataCountMax, 1024);
    EXPECT_EQ(test::PixelsOf(window->PaintBox1->screen(), red), 0);
    EXPECT_EQ(window->EditPeakVolt->text(), QStringLiteral("---"));
    EXPECT_EQ(window->EditRMS->text(), QStringLiteral("---"));
    // No unit of a value that is gone stays beside the empty readouts.
    EXPECT_EQ(window->LabelPeakVolt->text(), QStringLiteral("Vrms"));
    EXPECT_EQ(window->LabelRMS->text(), QStringLiteral("Vrms"));
    EXPECT_TRUE(panel(2).isEmpty());
    // The recording is emptied so that the final check sees only what the last run asks.
    prompt.clear();

    measure(); // 4096 samples again
    // Marking the data as saved is what lets the count change go ahead without a question.
    window->state().dataSaved = true;
    const QString rms = window->EditRMS->text();
    useDialog([](TFormFFTSetting& d) {
        // Position 8 is 262144 samples. The 4096-sample measurement is kept as it is, with its
        // readouts, under the larger maximum.
        d.ComboBoxDNum->setCurrentIndex(8);
        d.SetBtn->click();
    });
    EXPECT_TRUE(window->state().dataPresent);
    EXPECT_EQ(window->state().data.ad_dnum, 4096);
    EXPECT_EQ(window->state().settings.DataCountMax, 262144);
    EXPECT_GT(test::PixelsOf(window->PaintBox1->screen(), red), 100);
    EXPECT_EQ(window->EditRMS->text(), rms);
    EXPECT_TRUE(prompt.shown().empty()); // saved data is not asked about
}

TEST_F(DisplaySettingsMenu, DroppedDataLeavesTheMetricsWindow)
{
    measure();
    window->MenuMeasureMetrics->trigger();
    auto* metrics = window->findChild<TFormMetrics*>();
    ASSERT_NE(metrics, nullptr);
    ASSERT_FALSE(metrics->LabelValues.empty());
    // The first value shown for the measurement, used below to prove the window really changed.
    const QString measured = metrics->LabelValues[0]->text();

    prompt.answerYes(true);
    useDialog([](TFormFFTSetting& d) {
        d.ComboBoxDNum->setCurrentIndex(0);
        d.SetBtn->click();
    });
    ASSERT_FALSE(window->state().dataPresent);
    // As the window shows no data.
    TFormMetrics empty;
    // A separate window given no data set supplies the expected texts, so the test does not spell
    // them out itself.
    empty.ShowDataSet(nullptr);
    ASSERT_EQ(metrics->LabelValues.size(), empty.LabelValues.size());
    for (size_t i = 0; i < empty.LabelValues.size(); ++i)
        EXPECT_EQ(metrics->LabelValues[i]->text(), empty.LabelValues[i]->text()) << i;
    EXPECT_NE(metrics->LabelValues[0]->text(), measured);
}

TEST_F(DisplaySettingsMenu, CancelChangesNothing)
{
    measure();
    const AnalysisSettings before = window->state().settings;
    const std::vector<float> shown = spectrum();
    useDialog([](TFormFFTSetting& d) {
        // Both an analysis option and a count change are made before Cancel, so neither a
        // reanalysis nor a drop may happen.
        d.RadioGroup2->item(0)->click();
        d.ComboBoxDNum->setCurrentIndex(0);
        d.CancelBtn->click();
    });
    // Cancel is counted on the state, and Set in the other tests leaves the count at 0.
    EXPECT_EQ(window->state().dialogCancelled, 1);
    EXPECT_EQ(window->state().settings, before);
    EXPECT_TRUE(window->state().dataPresent);
    EXPECT_EQ(spectrum(), shown);
}

TEST_F(DisplaySettingsMenu, AutomaticSavingChosenInTheDialogNamesTheTitleAndTheSavedFile)
{
    const QString chosen = folder.path(QStringLiteral("run1"));
    // The file name is queued before the dialog opens. Checking the save box asks for it while the
    // dialog is still shown.
    prompt.answerFileName(chosen);
    useDialog([](TFormFFTSetting& d) {
        d.CheckSaveData->click();
        d.SetBtn->click();
    });
    EXPECT_EQ(window->state().autoSave.fSaveDataFile, 1);
    // The chosen path has no extension, and .DTA is appended to it.
    EXPECT_EQ(window->state().autoSave.DataFileName, chosen + QStringLiteral(".DTA"));
    // The title shows only the file name, not the folder.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : run1.DTA"));

    measure();
    // With automatic saving on, a measurement is written at once and counts as saved.
    EXPECT_TRUE(window->state().dataSaved);
    EXPECT_TRUE(QFileInfo::exists(chosen + QStringLiteral(".DTA")));
}

TEST_F(DisplaySettingsMenu, WithoutDataTheEmptyGridsFollowTheNewRanges)
{
    useDialog([](TFormFFTSetting& d) {
        // The waveform box starts checked, and the click turns the waveform graph off.
        d.CheckWaveGraph->click();
        d.SetBtn->click();
    });
    EXPECT_EQ(window->state().settings.fWaveGraph, 0);
    EXPECT_FALSE(window->PaintBox3->isVisible());
    EXPECT_TRUE(window->PaintBox1->isVisible());
    // The spectrum box takes the waveform's place and shows its empty grid.
    EXPECT_EQ(window->PaintBox1->geometry().top(), 16);
    // With no measurement, grey is taken as the grid colour. More than 100 such pixels show the
    // grid was drawn for the new layout.
    EXPECT_GT(test::PixelsOf(window->PaintBox1->screen(), qRgb(0x80, 0x80, 0x80)), 100);
}

} // namespace
} // namespace korvex
