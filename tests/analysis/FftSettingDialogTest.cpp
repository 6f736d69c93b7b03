// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/AnalysisSettings.h"
#include "analysis/ColorBox.h"
#include "analysis/RadioGroup.h"
#include "analysis/TFormFFTSetting.h"
#include "files/Cp932.h"
#include "support/RecordingPrompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace korvex {
namespace {

// Chooses a list item as the user does: the selection moves, then the list reports it.
void choose(QComboBox* list, int item)
{
    // Setting the index alone does not emit activated, since Qt emits that signal only on user
    // interaction, so the signal is emitted by hand afterwards to reach whatever the dialog has
    // connected to it.
    list->setCurrentIndex(item);
    emit list->activated(item);
}

// Collects every item's text in order, so a test can check a list's count and its first and last
// entries in one place.
QStringList itemsOf(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Renders the widget offscreen and samples its centre pixel, away from the edges, so a colour box
// is judged by the colour it actually draws.
QRgb pixelOf(QWidget* widget)
{
    return widget->grab().toImage().pixel(widget->width() / 2, widget->height() / 2);
}

// Each test gets a fresh dialog and fresh records; load() can be called again later on the same
// dialog to begin a further use of it.
class FftSettingDialog : public ::testing::Test
{
protected:
    // The records are passed to the dialog here, but the tests show they stay unchanged until Set
    // is clicked, and that Set then writes into these same objects.
    void load() { dialog.LoadForEdit(settings, autoSave, cancelled); }

    // Records every question the dialog asks (its kind, caption, text and icon) and answers with
    // whatever answerColor or answerFileName last primed; the tests show a primed answer serves
    // one question, and a question with no answer primed behaves as a cancelled one.
    test::RecordingPrompt prompt;
    // The dialog is handed the CP932 check as its test for file names, which
    // ANameTheSettingsFileCannotHoldIsRefused relies on.
    TFormFFTSetting dialog{IsCp932Encodable};
    AnalysisSettings settings;
    AutoSaveSettings autoSave;
    // Starts at 7, neither 0 nor 1, so a test can tell whether Set (which writes 0), Cancel (which
    // writes 1) or nothing at all has run.
    uint8_t cancelled = 7;
};

TEST_F(FftSettingDialog, HasTheDesignLayout)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("FFT 計測/表示設定"));
    EXPECT_EQ(dialog.size(), QSize(382, 513));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    // The design font by its own name; the application's substitution draws it.
    EXPECT_EQ(dialog.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(dialog.font().pixelSize(), 12);

    EXPECT_EQ(dialog.GroupBoxGraph->title(), QStringLiteral("グラフ選択"));
    EXPECT_EQ(dialog.GroupBoxCalc->title(), QStringLiteral("計算オプション"));
    EXPECT_EQ(dialog.GroupBoxFreq->title(), QStringLiteral("表示周波数範囲"));
    EXPECT_EQ(dialog.LabelDNum->text(), QStringLiteral("データ数"));
    EXPECT_EQ(dialog.RadioGroup1->title(), QStringLiteral("スペクトルＸ軸"));
    EXPECT_EQ(dialog.GroupBoxdB->title(), QStringLiteral("スペクトルｄＢ表示"));
    EXPECT_EQ(dialog.RadioGroup2->title(), QStringLiteral("窓関数"));
    EXPECT_EQ(dialog.GroupBoxColor->title(), QStringLiteral("線色"));
    EXPECT_EQ(dialog.GroupBoxSave->title(), QStringLiteral("計測データ保存"));
    EXPECT_EQ(dialog.CheckWaveGraph->text(), QStringLiteral("信号波形も表示する"));
    EXPECT_EQ(dialog.CheckSigVolt->text(), QStringLiteral("電圧値で表示"));
    EXPECT_EQ(dialog.CheckDCCut2->text(), QStringLiteral("交流分のみ表示"));
    EXPECT_EQ(dialog.CheckWinFuncAdjust->text(), QStringLiteral("窓関数による減衰を補正"));
    EXPECT_EQ(dialog.CheckDCCut->text(), QStringLiteral("直流成分をカット"));
    EXPECT_EQ(dialog.CheckSaveData->text(), QStringLiteral("計測終了時に自動でデータを保存"));
    EXPECT_EQ(dialog.RadioGroup1->item(0)->text(), QStringLiteral("周波数直線表示"));
    EXPECT_EQ(dialog.RadioGroup1->item(1)->text(), QStringLiteral("周波数対数表示"));
    EXPECT_EQ(dialog.RadioGroup2->item(0)->text(), QStringLiteral("矩形波窓"));
    EXPECT_EQ(dialog.RadioGroup2->item(3)->text(), QStringLiteral("フラットトップ"));
    EXPECT_EQ(dialog.FileBtn->text(), QStringLiteral("ファイル選択"));
    EXPECT_EQ(dialog.DefaultBtn->text(), QStringLiteral("既定値"));
    EXPECT_EQ(dialog.CancelBtn->text(), QStringLiteral("取り消し"));
    EXPECT_EQ(dialog.SetBtn->text(), QStringLiteral("設定"));
    EXPECT_TRUE(dialog.EditFileName->isReadOnly());
    for (ColorBox* box : {dialog.PaintBox1, dialog.PaintBox2, dialog.PaintBox3, dialog.PaintBox4})
        EXPECT_EQ(box->size(), QSize(25, 20));

    // Selection-only lists on the shared scales.
    const struct
    {
        QComboBox* list;
        int count;
        const char* first;
        const char* last;
    } lists[] = {
        {dialog.ComboBoxFreqS, 15, "０．１Ｈｚ", "５ｋＨｚ"},
        {dialog.ComboBoxFreqE, 11, "１０Ｈｚ", "１６ｋＨｚ"},
        {dialog.ComboBoxdBS, 17, "＋２０ｄＢ", "－１４０ｄＢ"},
        {dialog.ComboBoxdBE, 18, "－１０ｄＢ", "－１８０ｄＢ"},
        {dialog.ComboBoxDNum, 9, "1024", "262144"},
    };
    // Each list must be selection-only and hold exactly the expected number of items; the
    // full-width endpoints are written as UTF-8 char literals, so they are converted before
    // comparing.
    for (const auto& l : lists) {
        EXPECT_FALSE(l.list->isEditable());
        const QStringList items = itemsOf(l.list);
        ASSERT_EQ(items.size(), l.count) << l.first;
        EXPECT_EQ(items.first(), QString::fromUtf8(l.first));
        EXPECT_EQ(items.last(), QString::fromUtf8(l.last));
    }

    // Every control lies inside its parent and no two neighbours overlap.
    const QList<QWidget*> all = dialog.findChildren<QWidget*>();
    for (QWidget* widget : all) {
        // Top-level windows have no parent area to lie inside, and children of a combo box are its
        // own internal parts, which Qt places itself, so both are skipped.
        if (widget->isWindow() || widget->parentWidget()->inherits("QComboBox"))
            continue;
        // The parent's rect() is in the parent's own coordinates, which are the same coordinates
        // the child's geometry() uses.
        const QRect inside = widget->parentWidget()->rect();
        EXPECT_TRUE(inside.contains(widget->geometry()))
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        // Only siblings with the same parent are compared, and each pair is checked twice, once
        // from each side.
        for (QWidget* other : all) {
            if (other == widget || other->isWindow() ||
                other->parentWidget() != widget->parentWidget())
                continue;
            // QRect::intersects is true only when the two rectangles share a pixel, so controls
            // may touch edge to edge but never overlap.
            EXPECT_FALSE(widget->geometry().intersects(other->geometry()))
                << widget->metaObject()->className() << " over " << other->metaObject()->className()
                << " at " << widget->geometry().x() << "," << widget->geometry().y();
        }
    }
}

TEST_F(FftSettingDialog, LoadForEditFillsTheControlsFromTheRecords)
{
    settings.fWaveGraph = 0;
    settings.fSig_Volt = 1;
    settings.fWinFuncAdjust = 1;
    settings.fDCCut_FFT = 0;
    settings.fDCCut_SigGraph = 1;
    settings.fLogGraph = 0;
    settings.fAbsoGraph = 0;
    // The end frequency list starts at record index 6, so index_FreqE 12 is list item 6;
    // index_dB_min 14 is bottom-list item 11, because that list starts at record index 3.
    settings.index_FreqS = 4;
    settings.index_FreqE = 12;
    settings.index_dB_max = 2;
    settings.index_dB_min = 14;
    settings.whichWindowFunc = 3;
    settings.PenColorGraph = 0x00FF00;
    settings.PenColorRefGraph = 0x123456;
    // The data-count list doubles from 1024, so DataCountSel 2 is item 2, which is 1024 × 4 =
    // 4096, the value DataCountMax also holds.
    settings.DataCountSel = 2;
    settings.DataCountMax = 4096;
    // The fields are, in order, fSaveDataFile, DataFileName and StartDateTime.
    autoSave = {1, QStringLiteral("/home/first.last/measurements/2026/december/run1.DTA"),
                QStringLiteral("2026/12/01 9:05:00")};
    // A copy taken before loading, to show that no field is written until Set or Cancel is
    // clicked.
    const AnalysisSettings given = settings;
    load();

    EXPECT_EQ(dialog.CheckBoxAbsodB->text(), QStringLiteral("絶対値を表示(dBV)"));
    EXPECT_EQ(dialog.ComboBoxDNum->currentText(), QStringLiteral("4096"));
    EXPECT_FALSE(dialog.CheckWaveGraph->isChecked());
    EXPECT_TRUE(dialog.CheckSigVolt->isChecked());
    EXPECT_TRUE(dialog.CheckWinFuncAdjust->isChecked());
    EXPECT_FALSE(dialog.CheckDCCut->isChecked());
    EXPECT_TRUE(dialog.CheckDCCut2->isChecked());
    EXPECT_FALSE(dialog.CheckBoxAbsodB->isChecked());
    EXPECT_EQ(dialog.RadioGroup1->itemIndex(), 0);
    EXPECT_FALSE(dialog.ComboBoxFreqS->isEnabled()); // the linear axis starts at 0 Hz
    EXPECT_EQ(dialog.ComboBoxFreqS->currentText(), QStringLiteral("２Ｈｚ"));
    EXPECT_EQ(dialog.ComboBoxFreqE->currentText(), QStringLiteral("１ｋＨｚ"));
    // The top dB list is disabled because fAbsoGraph is 0;
    // UntickingTheAbsoluteAxisForcesAZeroDbTop exercises the same rule.
    EXPECT_FALSE(dialog.ComboBoxdBS->isEnabled());
    EXPECT_EQ(dialog.ComboBoxdBS->currentText(), QStringLiteral("　　０ｄＢ"));
    EXPECT_EQ(dialog.ComboBoxdBE->currentText(), QStringLiteral("－１２０ｄＢ"));
    EXPECT_EQ(dialog.RadioGroup2->itemIndex(), 3);
    // The record keeps red in its low byte, so 0x123456 in PenColorRefGraph draws as red 0x56,
    // green 0x34, blue 0x12 in box 4. Boxes 2 and 3 show fields this test leaves at their
    // defaults.
    EXPECT_EQ(pixelOf(dialog.PaintBox1), qRgb(0, 0xFF, 0));
    EXPECT_EQ(pixelOf(dialog.PaintBox2), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(pixelOf(dialog.PaintBox3), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(pixelOf(dialog.PaintBox4), qRgb(0x56, 0x34, 0x12));
    EXPECT_TRUE(dialog.CheckSaveData->isChecked());
    // Shortened to 32 characters as every shown path is.
    EXPECT_EQ(dialog.EditFileName->text(), QStringLiteral("/home/...2026/december/run1.DTA"));
    // Ticking the box from the record opens no file choice.
    EXPECT_TRUE(prompt.shown().empty());
    // Nothing reaches the caller while the dialog is open.
    EXPECT_EQ(settings, given);
    EXPECT_EQ(cancelled, 7);

    // Loading and then setting with no control touched must give every record back unchanged.
    dialog.SetBtnClick();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(settings, given);
    // The full name comes back, not the shortened text shown in the field.
    EXPECT_EQ(autoSave.DataFileName,
              QStringLiteral("/home/first.last/measurements/2026/december/run1.DTA"));
    EXPECT_EQ(autoSave.StartDateTime, QStringLiteral("2026/12/01 9:05:00"));
}

TEST_F(FftSettingDialog, SetTakesEveryControl)
{
    // The records are left at their defaults, so each click below turns a default value into its
    // opposite, and the expected record lists only the fields that differ.
    load();
    dialog.CheckWaveGraph->click();
    dialog.CheckSigVolt->click();
    dialog.CheckWinFuncAdjust->click();
    dialog.CheckDCCut->click();
    dialog.CheckDCCut2->click();
    dialog.RadioGroup2->item(2)->click();
    // Item 3 of the data-count list is 1024 × 8 = 8192.
    choose(dialog.ComboBoxDNum, 3);
    // The default axis is logarithmic, so the start list is enabled. Its item 9 lies below end
    // item 7 (record index 7 + 6 = 13), so no order rule moves either list.
    choose(dialog.ComboBoxFreqS, 9);
    choose(dialog.ComboBoxFreqE, 7);
    choose(dialog.ComboBoxdBS, 4);
    // Bottom item 12 is stored as record index 12 + 3 = 15.
    choose(dialog.ComboBoxdBE, 12);
    dialog.SetBtn->click();

    AnalysisSettings expected;
    expected.fWaveGraph = 0;
    expected.fSig_Volt = 1;
    expected.fWinFuncAdjust = 1;
    expected.fDCCut_FFT = 0;
    expected.fDCCut_SigGraph = 1;
    expected.whichWindowFunc = 2;
    expected.DataCountSel = 3;
    expected.DataCountMax = 8192;
    expected.index_FreqS = 9;
    expected.index_FreqE = 13;
    expected.index_dB_max = 4;
    expected.index_dB_min = 15;
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(cancelled, 0);
    // The save box is never touched, so every auto-save field keeps its default.
    EXPECT_EQ(autoSave, AutoSaveSettings{});
}

// One row per ordering rule. Member pointers let the same loop drive either the frequency pair or
// the dB pair of lists.
struct RangeCase
{
    const char* what;
    bool logarithmic;
    // A pointer to one of the dialog's list members; it is resolved with dialog.* only after each
    // load.
    QComboBox* TFormFFTSetting::*startList;
    int startItem;
    QComboBox* TFormFFTSetting::*endList;
    int endItem;
    bool chooseStart; // the start (top) list is chosen last, else the end (bottom) list
    // The positions expected within each list after the choice; these are list positions, not
    // record indices.
    int expectedStart;
    int expectedEnd;
};

TEST_F(FftSettingDialog, TheRangeListsKeepTheirOrder)
{
    // S and E are the start and end frequency lists, T and B the top and bottom dB lists.
    constexpr auto S = &TFormFFTSetting::ComboBoxFreqS;
    constexpr auto E = &TFormFFTSetting::ComboBoxFreqE;
    constexpr auto T = &TFormFFTSetting::ComboBoxdBS;
    constexpr auto B = &TFormFFTSetting::ComboBoxdBE;
    // In the first row the start list is chosen at item 14 (record index 14) while end item 8 is
    // also record index 8 + 6 = 14. The two collide, so the end list steps one place onward to
    // item 9. A colliding end choice instead moves the start list one place back, as in the second
    // and fifth rows.
    const RangeCase cases[] = {
        {"start 5 kHz at end 5 kHz: end 10 kHz", true, S, 0, E, 8, true, 14, 9},
        {"end 10 Hz at start 10 Hz: start 5 Hz", true, S, 6, E, 4, false, 5, 0},
        {"end 1 kHz above start 10 Hz: nothing moves", true, S, 6, E, 10, false, 6, 6},
        {"linear axis: the end is chosen freely", false, S, 0, E, 10, false, 0, 0},
        {"linear axis: the unused start stays below the end", false, S, 12, E, 10, false, 5, 0},
        {"top -50 dB at bottom -50 dB: bottom -60 dB", true, T, 2, B, 4, true, 7, 5},
        {"bottom -10 dB at top -10 dB: top 0 dB", true, T, 3, B, 7, false, 2, 0},
        {"top +20 dB above bottom -80 dB: nothing moves", true, T, 2, B, 7, true, 0, 7},
    };
    for (const RangeCase& c : cases) {
        // The records are reset for each row, so only fLogGraph differs between rows before
        // loading.
        settings = AnalysisSettings{};
        settings.fLogGraph = c.logarithmic ? 1 : 0;
        load();
        QComboBox* start = dialog.*c.startList;
        QComboBox* end = dialog.*c.endList;
        // These setCurrentIndex calls emit no activated signal, so they set up the starting
        // positions without triggering any ordering rule; only the choose() call that follows
        // does.
        start->setCurrentIndex(c.startItem);
        end->setCurrentIndex(c.endItem);
        if (c.chooseStart)
            choose(start, c.expectedStart);
        else
            choose(end, c.expectedEnd);
        EXPECT_EQ(start->currentIndex(), c.expectedStart) << c.what;
        EXPECT_EQ(end->currentIndex(), c.expectedEnd) << c.what;

        dialog.SetBtnClick();
        // Comparing the member pointers tells which pair this row drove. The stored indices are
        // the list positions, plus 6 for the frequency end list and plus 3 for the dB bottom list.
        if (c.startList == S) {
            EXPECT_EQ(settings.index_FreqS, c.expectedStart) << c.what;
            EXPECT_EQ(settings.index_FreqE, c.expectedEnd + 6) << c.what;
            EXPECT_LT(settings.index_FreqS, settings.index_FreqE) << c.what;
        } else {
            EXPECT_EQ(settings.index_dB_max, c.expectedStart) << c.what;
            EXPECT_EQ(settings.index_dB_min, c.expectedEnd + 3) << c.what;
            EXPECT_TRUE(IsValidDbRange(settings)) << c.what;
        }
    }
}

TEST_F(FftSettingDialog, TheLinearAxisDisablesTheStartList)
{
    load();
    EXPECT_TRUE(dialog.ComboBoxFreqS->isEnabled());
    // Item 0 is the linear axis and item 1 the logarithmic one, as their labels in the layout test
    // show.
    dialog.RadioGroup1->item(0)->click();
    EXPECT_FALSE(dialog.ComboBoxFreqS->isEnabled());
    dialog.RadioGroup1->item(1)->click();
    EXPECT_TRUE(dialog.ComboBoxFreqS->isEnabled());
    dialog.RadioGroup1->item(0)->click();
    dialog.SetBtnClick();
    EXPECT_EQ(settings.fLogGraph, 0);
}

TEST_F(FftSettingDialog, UntickingTheAbsoluteAxisForcesAZeroDbTop)
{
    settings.index_dB_max = 4;
    load();
    EXPECT_TRUE(dialog.ComboBoxdBS->isEnabled());
    // Unticking the absolute box moves the top list from record index 4 to item 2 and disables it.
    dialog.CheckBoxAbsodB->click();
    EXPECT_FALSE(dialog.ComboBoxdBS->isEnabled());
    EXPECT_EQ(dialog.ComboBoxdBS->currentIndex(), 2);
    // The bottom list no longer moves the top.
    choose(dialog.ComboBoxdBE, 0);
    EXPECT_EQ(dialog.ComboBoxdBS->currentIndex(), 2);
    dialog.SetBtnClick();
    EXPECT_EQ(settings.fAbsoGraph, 0);
    EXPECT_EQ(settings.index_dB_max, 2);
    // The earlier choice of bottom item 0 is stored as 0 + 3 = 3, which is still below the forced
    // top at 2.
    EXPECT_EQ(settings.index_dB_min, 3);
    EXPECT_TRUE(IsValidDbRange(settings));

    // Reloading from the records just saved (fAbsoGraph 0) and clicking the box ticks it again,
    // which re-enables the top list.
    load();
    dialog.CheckBoxAbsodB->click();
    EXPECT_TRUE(dialog.ComboBoxdBS->isEnabled());
    choose(dialog.ComboBoxdBS, 0);
    dialog.SetBtnClick();
    EXPECT_EQ(settings.fAbsoGraph, 1);
    EXPECT_EQ(settings.index_dB_max, 0);
}

TEST_F(FftSettingDialog, PositionsTheListsCannotShowAreBroughtOntoThem)
{
    settings.index_dB_min = 1; // above the bottom list's -10 dB
    settings.index_FreqS = 15;
    settings.index_FreqE = 16;
    settings.whichWindowFunc = 9;
    // Records beyond what the lists hold are brought onto them: index_dB_min 1 becomes bottom item
    // 0, index_FreqS 15 becomes the last start item 14, and window 9 becomes item 0.
    load();
    EXPECT_EQ(dialog.ComboBoxdBE->currentText(), QStringLiteral("－１０ｄＢ"));
    EXPECT_EQ(dialog.ComboBoxFreqS->currentText(), QStringLiteral("５ｋＨｚ"));
    EXPECT_EQ(dialog.RadioGroup2->itemIndex(), 0);
    // Set writes the clamped positions back, not the out-of-range values that were loaded.
    dialog.SetBtnClick();
    EXPECT_EQ(settings.index_dB_min, 3);
    EXPECT_EQ(settings.index_FreqS, 14);
    EXPECT_EQ(settings.whichWindowFunc, 0);
}

TEST_F(FftSettingDialog, TheColourDialogStartsFromItsLastColour)
{
    load();
    // Green sits in the middle byte, so this colour reads the same in either byte order.
    prompt.answerColor(0x0000FF00);
    QTest::mouseClick(dialog.PaintBox2, Qt::LeftButton);
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].kind, QStringLiteral("colour"));
    // Black at first, not the grey of the box clicked.
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("0x00000000"));
    EXPECT_EQ(pixelOf(dialog.PaintBox2), qRgb(0, 0xFF, 0));

    // Cancelled: the box and the field keep their colour.
    QTest::mouseClick(dialog.PaintBox4, Qt::LeftButton);
    // The second question starts from the colour answered to the first, so the starting colour is
    // shared by every box rather than taken from the box clicked.
    EXPECT_EQ(prompt.shown()[1].text, QStringLiteral("0x0000ff00"));
    EXPECT_EQ(pixelOf(dialog.PaintBox4), qRgb(0x80, 0x80, 0x80));
    // A right click asks nothing.
    QTest::mouseClick(dialog.PaintBox1, Qt::RightButton);
    EXPECT_EQ(prompt.shown().size(), 2u);
    dialog.SetBtnClick();
    // Box 2 holds PenColorMainAxis, box 4 PenColorRefGraph and box 1 PenColorGraph.
    EXPECT_EQ(settings.PenColorMainAxis, 0x00FF00);
    EXPECT_EQ(settings.PenColorRefGraph, 0x808080);
    // Box 1 was never changed, so it returns the default 0x0000FF, which is drawn red because red
    // is the low byte.
    EXPECT_EQ(settings.PenColorGraph, 0x0000FF);

    // The next use starts from the colour chosen in the last.
    load();
    prompt.answerColor(0x00123456);
    dialog.PaintBox1Click();
    EXPECT_EQ(prompt.shown()[2].text, QStringLiteral("0x0000ff00"));
    dialog.PaintBox3Click();
    // Box 1's answer, 0x00123456, has become the starting colour for the next question.
    EXPECT_EQ(prompt.shown()[3].text, QStringLiteral("0x00123456"));
    // Cancel returns nothing even though box 1 took a new colour during this use.
    dialog.CancelBtnClick();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(settings.PenColorGraph, 0x0000FF);
}

TEST_F(FftSettingDialog, TickingAutomaticSavingWithoutAFileAsksForOne)
{
    load();
    // With no file name held, ticking the box asks for one at once; no answer is primed, so the
    // question is cancelled.
    dialog.CheckSaveData->click();
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].kind, QStringLiteral("save"));
    EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("データファイル (*.DTA)|*.DTA"));
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("*.DTA"));
    // Cancelled: the box is unticked again.
    EXPECT_FALSE(dialog.CheckSaveData->isChecked());
    EXPECT_TRUE(dialog.EditFileName->text().isEmpty());

    // The answer has no extension, and the dialog appends .DTA to it.
    prompt.answerFileName(QStringLiteral("/home/first.last/.local/run1"));
    dialog.CheckSaveData->click();
    EXPECT_TRUE(dialog.CheckSaveData->isChecked());
    EXPECT_EQ(dialog.EditFileName->text(), QStringLiteral("/home/first.last/.local/run1.DTA"));
    EXPECT_EQ(prompt.shown().size(), 2u);

    // Unticking keeps the name; ticking again uses it without asking.
    dialog.CheckSaveData->click();
    dialog.CheckSaveData->click();
    EXPECT_TRUE(dialog.CheckSaveData->isChecked());
    EXPECT_EQ(prompt.shown().size(), 2u);
    dialog.SetBtnClick();
    EXPECT_EQ(autoSave.fSaveDataFile, 1);
    EXPECT_EQ(autoSave.DataFileName, QStringLiteral("/home/first.last/.local/run1.DTA"));
}

TEST_F(FftSettingDialog, TheFileButtonChoosesAndTicksWithoutASecondQuestion)
{
    // The flag stays 0, so the box loads unticked and the field empty, even though a name is
    // stored.
    autoSave.DataFileName = QStringLiteral("/data/old.DTA");
    autoSave.StartDateTime = QStringLiteral("2026/12/01 9:05:00");
    load();
    EXPECT_FALSE(dialog.CheckSaveData->isChecked());
    EXPECT_TRUE(dialog.EditFileName->text().isEmpty());
    prompt.answerFileName(QStringLiteral("/data.old/run2"));
    dialog.FileBtn->click();
    ASSERT_EQ(prompt.shown().size(), 1u);
    // The file question starts from the stored name, even though the field shows nothing.
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("/data/old.DTA"));
    EXPECT_TRUE(dialog.CheckSaveData->isChecked());
    // The dot in the directory name is not taken as an extension, so .DTA is still appended.
    EXPECT_EQ(dialog.EditFileName->text(), QStringLiteral("/data.old/run2.DTA"));

    // A cancelled choice changes nothing.
    dialog.FileBtn->click();
    EXPECT_EQ(prompt.shown().size(), 2u);
    // No answer is primed, so this question counts as cancelled; it starts from the name chosen by
    // the first one.
    EXPECT_EQ(prompt.shown()[1].text, QStringLiteral("/data.old/run2.DTA"));
    EXPECT_TRUE(dialog.CheckSaveData->isChecked());
    EXPECT_EQ(dialog.EditFileName->text(), QStringLiteral("/data.old/run2.DTA"));

    dialog.SetBtnClick();
    // The start time passes through unchanged.
    EXPECT_EQ(autoSave, (AutoSaveSettings{1, QStringLiteral("/data.old/run2.DTA"),
                                          QStringLiteral("2026/12/01 9:05:00")}));
}

TEST_F(FftSettingDialog, ANameTheSettingsFileCannotHoldIsRefused)
{
    // This guard ensures the refusal below is really exercised.
    ASSERT_FALSE(IsCp932Encodable(QStringLiteral("ü")));
    load();
    // The message lists each character that cannot be held once, in the order it first appears, so
    // the second ü is not listed again.
    prompt.answerFileName(QStringLiteral("/data/Müller €🙂 ü"));
    dialog.CheckSaveData->click();
    // The save question comes first, then the refusal message.
    ASSERT_EQ(prompt.shown().size(), 2u);
    const auto& refusal = prompt.shown()[1];
    EXPECT_EQ(refusal.kind, QStringLiteral("message"));
    EXPECT_EQ(refusal.caption, QStringLiteral("Korvex"));
    EXPECT_EQ(refusal.icon, PromptIcon::Error);
    EXPECT_EQ(refusal.text, QStringLiteral("ファイル名に、設定ファイルに保存できない文字があります"
                                           "：ü€🙂\n"
                                           "ほかの名前を選んで下さい"));
    // Refused as a cancelled choice is.
    EXPECT_FALSE(dialog.CheckSaveData->isChecked());
    EXPECT_TRUE(dialog.EditFileName->text().isEmpty());

    // Japanese names are held in code page 932 and are taken.
    prompt.answerFileName(QStringLiteral("/データ/計測１"));
    dialog.FileBtnClick();
    EXPECT_TRUE(dialog.CheckSaveData->isChecked());
    dialog.SetBtnClick();
    EXPECT_EQ(autoSave.DataFileName, QStringLiteral("/データ/計測１.DTA"));
}

TEST_F(FftSettingDialog, SetWithAutomaticSavingAndNoFileKeepsTheDialogOpen)
{
    settings.index_dB_min = 12;
    autoSave = {1, QString(), QStringLiteral("2026/12/01 9:05:00")};
    const AnalysisSettings givenSettings = settings;
    const AutoSaveSettings givenAutoSave = autoSave;
    load();
    EXPECT_TRUE(dialog.CheckSaveData->isChecked());
    // A list is changed so that any write to the records would show up in the comparison.
    choose(dialog.ComboBoxdBE, 2);

    bool openAfterSet = false;
    // A zero-delay timer runs inside exec()'s event loop, so the clicks reach the dialog while it
    // is shown modally.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.SetBtn->click();
        // Set is refused for lack of a file, so the dialog must still be visible.
        openAfterSet = dialog.isVisible();
        // Cancel ends exec() with Rejected and writes 1 to cancelled.
        dialog.CancelBtn->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(openAfterSet);
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].kind, QStringLiteral("message"));
    EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("ZF"));
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("データファイルを選択して下さい"));
    EXPECT_EQ(prompt.shown()[0].icon, PromptIcon::Error);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(settings, givenSettings);
    EXPECT_EQ(autoSave, givenAutoSave);
}

TEST_F(FftSettingDialog, DefaultsThenSetKeepTheChosenNameAndTheStartTime)
{
    // Every value loaded here differs from its default, so each control the Default button resets
    // shows a visible change.
    settings.fLogGraph = 0;
    settings.fAbsoGraph = 0;
    settings.whichWindowFunc = 0;
    settings.PenColorGraph = 0x00FF00;
    settings.DataCountSel = 0;
    autoSave = {1, QStringLiteral("/data/run1.DTA"), QStringLiteral("2026/12/01 9:05:00")};
    load();
    // Defaults reset every control and untick saving, but Set still returns the name and the start
    // time the dialog holds, with the flag cleared.
    dialog.DefaultBtn->click();
    EXPECT_TRUE(dialog.ComboBoxFreqS->isEnabled());
    EXPECT_TRUE(dialog.ComboBoxdBS->isEnabled());
    EXPECT_EQ(dialog.ComboBoxdBE->currentText(), QStringLiteral("－８０ｄＢ"));
    EXPECT_EQ(dialog.RadioGroup2->itemIndex(), 1);
    EXPECT_EQ(pixelOf(dialog.PaintBox1), qRgb(0xFF, 0, 0));
    EXPECT_FALSE(dialog.CheckSaveData->isChecked());
    EXPECT_TRUE(dialog.EditFileName->text().isEmpty());
    dialog.SetBtn->click();
    EXPECT_EQ(settings, AnalysisSettings{});
    EXPECT_EQ(autoSave, (AutoSaveSettings{0, QStringLiteral("/data/run1.DTA"),
                                          QStringLiteral("2026/12/01 9:05:00")}));
    EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(FftSettingDialog, TheChosenNameOutlivesOneUse)
{
    // Chosen in one use, with automatic saving then switched off again.
    load();
    prompt.answerFileName(QStringLiteral("/data/run3"));
    dialog.FileBtnClick();
    dialog.CheckSaveData->click();
    dialog.SetBtnClick();
    // The start time stays empty because the fixture's record has none.
    EXPECT_EQ(autoSave, (AutoSaveSettings{0, QStringLiteral("/data/run3.DTA"), QString()}));

    // The next use hands it back unless another is chosen, whatever the caller holds.
    autoSave.DataFileName.clear();
    load();
    dialog.SetBtnClick();
    EXPECT_EQ(autoSave.DataFileName, QStringLiteral("/data/run3.DTA"));
}

TEST_F(FftSettingDialog, RunsModallyAndEscapeCountsAsCancel)
{
    load();
    // The timer fires inside exec(), so Set ends the modal loop with Accepted.
    QTimer::singleShot(0, &dialog, [this] {
        dialog.RadioGroup2->item(0)->click();
        dialog.SetBtn->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(settings.whichWindowFunc, 0);
    EXPECT_EQ(cancelled, 0);

    load();
    QTimer::singleShot(0, &dialog, [this] {
        dialog.RadioGroup2->item(3)->click();
        // Escape rejects the dialog as Cancel does, so the window choice made just before is not
        // returned.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(settings.whichWindowFunc, 0);
}

} // namespace
} // namespace korvex
