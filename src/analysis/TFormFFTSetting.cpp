// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/TFormFFTSetting.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/ColorBox.h"
#include "analysis/RadioGroup.h"
#include "analysis/SettingsRanges.h"
#include "messages/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>

namespace korvex {
namespace {

// The settings field each colour box edits, in box order.
constexpr TColor AnalysisSettings::*kBoxColors[] = {
    &AnalysisSettings::PenColorGraph,
    &AnalysisSettings::PenColorMainAxis,
    &AnalysisSettings::PenColorSubAxis,
    &AnalysisSettings::PenColorRefGraph,
};

void setCheckedQuietly(QCheckBox* box, uint8_t flag)
{
    const QSignalBlocker quiet(box);
    box->setChecked(flag != 0);
}

uint8_t flagOf(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

TFormFFTSetting::TFormFFTSetting(NameCheck isStorableName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_isStorableName(std::move(isStorableName))
{
    setModal(true);
    setWindowTitle(QStringLiteral("FFT 計測/表示設定"));
    setFixedSize(kClientWidth, kClientHeight);
    buildControls();
    connectHandlers();
}

void TFormFFTSetting::showEvent(QShowEvent* event)
{
    // Centred on the desktop, as the window is at every showing.
    if (const QScreen* desktop = QGuiApplication::primaryScreen())
        move(desktop->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TFormFFTSetting::LoadForEdit(AnalysisSettings& settings, AutoSaveSettings& autoSave,
                                  uint8_t& cancelled)
{
    CheckBoxAbsodB->setText(QStringLiteral("絶対値を表示(dBV)"));
    m_callerSettings = &settings;
    m_callerAutoSave = &autoSave;
    m_cancelled = &cancelled;
    m_work = settings;
    m_workAutoSave = autoSave;
    fillControls();
}

void TFormFFTSetting::fillControls()
{
    // Positions the lists cannot show (a dB bottom above -10 dB among them) are brought onto
    // the nearest choice first.
    FitToDialogLists(m_work);
    ComboBoxDNum->setCurrentIndex(m_work.DataCountSel);

    setCheckedQuietly(CheckWinFuncAdjust, m_work.fWinFuncAdjust);
    setCheckedQuietly(CheckDCCut, m_work.fDCCut_FFT);
    setCheckedQuietly(CheckDCCut2, m_work.fDCCut_SigGraph);
    setCheckedQuietly(CheckWaveGraph, m_work.fWaveGraph);
    setCheckedQuietly(CheckBoxAbsodB, m_work.fAbsoGraph);
    setCheckedQuietly(CheckSigVolt, m_work.fSig_Volt);
    CheckBoxAbsodBClick();
    CheckSigVoltClick();

    RadioGroup1->setItemIndex(m_work.fLogGraph == 1 ? 1 : 0);
    RadioGroup1Click();
    ComboBoxFreqS->setCurrentIndex(m_work.index_FreqS);
    ComboBoxFreqE->setCurrentIndex(m_work.index_FreqE - kFreqEndFirstPosition);

    if (m_work.fAbsoGraph == 1) {
        ComboBoxdBS->setEnabled(true);
        ComboBoxdBS->setCurrentIndex(m_work.index_dB_max);
    } else {
        ComboBoxdBS->setEnabled(false);
        m_work.index_dB_max = kRelativeDbTopPosition;
        ComboBoxdBS->setCurrentIndex(kRelativeDbTopPosition);
    }
    ComboBoxdBE->setCurrentIndex(m_work.index_dB_min - kDbBottomFirstPosition);
    RadioGroup2->setItemIndex(m_work.whichWindowFunc);
    paintColorBoxes();

    // Ticking the box from here must not open the file choice.
    m_ignoreNextSaveClick = m_workAutoSave.fSaveDataFile != 0;
    CheckSaveData->setChecked(m_workAutoSave.fSaveDataFile != 0);
    if (CheckSaveData->isChecked()) {
        m_chosenName = m_workAutoSave.DataFileName;
        showChosenName();
    } else {
        EditFileName->clear();
    }
}

void TFormFFTSetting::paintColorBoxes()
{
    for (size_t i = 0; i < m_colorBoxes.size(); ++i)
        m_colorBoxes[i]->setColor(m_work.*kBoxColors[i]);
}

void TFormFFTSetting::readControls()
{
    m_work.fWinFuncAdjust = flagOf(CheckWinFuncAdjust);
    m_work.fDCCut_FFT = flagOf(CheckDCCut);
    m_work.fDCCut_SigGraph = flagOf(CheckDCCut2);
    m_work.fWaveGraph = flagOf(CheckWaveGraph);
    m_work.fAbsoGraph = flagOf(CheckBoxAbsodB);
    m_work.fSig_Volt = flagOf(CheckSigVolt);
    m_work.fLogGraph = RadioGroup1->itemIndex() == 1 ? 1 : 0;
    m_work.index_FreqS = ComboBoxFreqS->currentIndex();
    m_work.index_FreqE = ComboBoxFreqE->currentIndex() + kFreqEndFirstPosition;
    m_work.index_dB_max = ComboBoxdBS->currentIndex();
    m_work.index_dB_min = ComboBoxdBE->currentIndex() + kDbBottomFirstPosition;
    m_work.whichWindowFunc = RadioGroup2->itemIndex();
    m_work.DataCountSel = ComboBoxDNum->currentIndex();
    m_work.DataCountMax = DataCountForItem(m_work.DataCountSel);
}

void TFormFFTSetting::SetBtnClick()
{
    if (m_callerSettings == nullptr)
        return;
    readControls();
    m_workAutoSave.fSaveDataFile = flagOf(CheckSaveData);
    if (m_workAutoSave.fSaveDataFile && m_chosenName.isEmpty()) {
        activePrompt().message(QStringLiteral("ZF"),
                               QStringLiteral("データファイルを選択して下さい"), PromptIcon::Error);
        return;
    }
    // Nothing reaches the caller before this point: a 設定 stopped by the message and
    // followed by 取り消し leaves every record of the caller as it was.
    m_workAutoSave.DataFileName = m_chosenName;
    *m_callerSettings = m_work;
    *m_callerAutoSave = m_workAutoSave;
    *m_cancelled = 0;
    accept();
}

void TFormFFTSetting::CancelBtnClick()
{
    reject();
}

void TFormFFTSetting::reject()
{
    if (m_cancelled != nullptr)
        *m_cancelled = 1;
    QDialog::reject();
}

void TFormFFTSetting::DefaultBtnClick()
{
    // The start of the present measurement is a record of the data, not a setting: the
    // defaults do not erase it. The chosen data-file name stays too.
    const AutoSaveSettings kept = m_workAutoSave;
    GetDefaults(m_work, m_workAutoSave);
    m_workAutoSave.StartDateTime = kept.StartDateTime;
    m_workAutoSave.StartDateTimeBytes = kept.StartDateTimeBytes;
    fillControls();
}

void TFormFFTSetting::CheckBoxAbsodBClick()
{
    if (CheckBoxAbsodB->isChecked()) {
        ComboBoxdBS->setEnabled(true);
        m_work.fAbsoGraph = 1;
    } else {
        // A relative axis has the largest line at its top, 0 dB.
        ComboBoxdBS->setEnabled(false);
        ComboBoxdBS->setCurrentIndex(kRelativeDbTopPosition);
        m_work.fAbsoGraph = 0;
    }
}

void TFormFFTSetting::CheckSigVoltClick()
{
    m_work.fSig_Volt = flagOf(CheckSigVolt);
}

void TFormFFTSetting::RadioGroup1Click()
{
    // The linear axis always starts at 0 Hz, so its start is not chosen.
    ComboBoxFreqS->setEnabled(RadioGroup1->itemIndex() == 1);
}

void TFormFFTSetting::ComboBoxFreqSChange()
{
    ComboBoxFreqE->setCurrentIndex(
        FreqEndItemForStart(ComboBoxFreqS->currentIndex(), ComboBoxFreqE->currentIndex()));
}

void TFormFFTSetting::ComboBoxFreqEChange()
{
    // On the linear axis too: the start is unused there, but it is stored, and a stored
    // start at or above the end would make the settings file unreadable and the logarithmic
    // axis empty once chosen.
    ComboBoxFreqS->setCurrentIndex(
        FreqStartItemForEnd(ComboBoxFreqS->currentIndex(), ComboBoxFreqE->currentIndex()));
}

void TFormFFTSetting::ComboBoxdBSChange()
{
    if (m_work.fAbsoGraph == 0) {
        ComboBoxdBS->setCurrentIndex(kRelativeDbTopPosition);
        return;
    }
    ComboBoxdBE->setCurrentIndex(
        DbBottomItemForTop(ComboBoxdBS->currentIndex(), ComboBoxdBE->currentIndex()));
}

void TFormFFTSetting::ComboBoxdBEChange()
{
    if (m_work.fAbsoGraph == 0)
        return;
    ComboBoxdBS->setCurrentIndex(
        DbTopItemForBottom(ComboBoxdBS->currentIndex(), ComboBoxdBE->currentIndex()));
}

void TFormFFTSetting::PaintBox1Click()
{
    pickColor(0);
}

void TFormFFTSetting::PaintBox2Click()
{
    pickColor(1);
}

void TFormFFTSetting::PaintBox3Click()
{
    pickColor(2);
}

void TFormFFTSetting::PaintBox4Click()
{
    pickColor(3);
}

void TFormFFTSetting::pickColor(int box)
{
    if (!activePrompt().chooseColor(m_dialogColor))
        return;
    const auto index = static_cast<size_t>(box);
    m_work.*kBoxColors[index] = m_dialogColor;
    m_colorBoxes[index]->setColor(m_dialogColor);
}

} // namespace korvex
