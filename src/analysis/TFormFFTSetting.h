// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AnalysisSettingsRecord.h"
#include "messages/NameRefusal.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvex {

class ColorBox;
class RadioGroup;

// The modal dialog in which the user edits the analysis and display settings and the
// automatic saving of measured data. It works on copies: the caller's records receive them
// only when the dialog closes with SetBtn; every other way out sets the cancel byte. One
// dialog lives as long as the program, so the data-file name chosen in it and the colour
// dialog's last colour carry over from one use to the next.
class TFormFFTSetting : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 382;
    static constexpr int kClientHeight = 513;

    // Whether a data-file name can be stored in the settings file and read back unchanged.
    using NameCheck = korvex::NameCheck;

    explicit TFormFFTSetting(NameCheck isStorableName, QWidget* parent = nullptr);

    // Remembers the caller's records and cancel byte, copies the records and fills the
    // controls from the copies. Call before every showing; the references must stay valid
    // while the dialog is shown.
    void LoadForEdit(AnalysisSettings& settings, AutoSaveSettings& autoSave, uint8_t& cancelled);

    void SetBtnClick();
    void CancelBtnClick();
    void DefaultBtnClick();
    void CheckBoxAbsodBClick();
    void CheckSigVoltClick();
    void RadioGroup1Click();
    void ComboBoxFreqSChange();
    void ComboBoxFreqEChange();
    void ComboBoxdBSChange();
    void ComboBoxdBEChange();
    void PaintBox1Click();
    void PaintBox2Click();
    void PaintBox3Click();
    void PaintBox4Click();
    void FileBtnClick();
    void CheckSaveDataClick();

    QGroupBox* GroupBoxGraph = nullptr;
    QCheckBox* CheckWaveGraph = nullptr;
    QCheckBox* CheckSigVolt = nullptr;
    QCheckBox* CheckDCCut2 = nullptr;
    QGroupBox* GroupBoxCalc = nullptr;
    QCheckBox* CheckWinFuncAdjust = nullptr;
    QCheckBox* CheckDCCut = nullptr;
    QLabel* LabelDNum = nullptr;
    QComboBox* ComboBoxDNum = nullptr;
    QGroupBox* GroupBoxFreq = nullptr;
    QComboBox* ComboBoxFreqS = nullptr;
    QComboBox* ComboBoxFreqE = nullptr;
    RadioGroup* RadioGroup1 = nullptr; // spectrum X axis: 0 linear, 1 logarithmic
    QGroupBox* GroupBoxdB = nullptr;
    QComboBox* ComboBoxdBS = nullptr;
    QComboBox* ComboBoxdBE = nullptr;
    QCheckBox* CheckBoxAbsodB = nullptr;
    RadioGroup* RadioGroup2 = nullptr; // window function
    QGroupBox* GroupBoxColor = nullptr;
    ColorBox* PaintBox1 = nullptr; // graph lines
    ColorBox* PaintBox2 = nullptr; // main grid lines
    ColorBox* PaintBox3 = nullptr; // sub grid lines
    ColorBox* PaintBox4 = nullptr; // reference data
    QGroupBox* GroupBoxSave = nullptr;
    QCheckBox* CheckSaveData = nullptr;
    QPushButton* FileBtn = nullptr;
    QLineEdit* EditFileName = nullptr;
    QPushButton* DefaultBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* SetBtn = nullptr;

public slots:
    // Escape and every other way of closing without SetBtn count as CancelBtn.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Controls and their signals (TFormFFTSettingLayout.cpp).
    void buildControls();
    void connectHandlers();

    void fillControls();
    void readControls();
    void paintColorBoxes();
    void pickColor(int box);
    // The data-file choice (TFormFFTSettingSave.cpp).
    bool chooseDataFile();
    void showChosenName();

    NameCheck m_isStorableName;
    AnalysisSettings m_work;
    AutoSaveSettings m_workAutoSave;
    AnalysisSettings* m_callerSettings = nullptr;
    AutoSaveSettings* m_callerAutoSave = nullptr;
    uint8_t* m_cancelled = nullptr;
    QString m_chosenName;
    // Set when the dialog itself ticks CheckSaveData, so that the tick does not open the
    // file choice as a user's tick does.
    bool m_ignoreNextSaveClick = false;
    // The colour dialog opens on the colour last chosen in it (black at first), never on
    // the colour of the box clicked.
    TColor m_dialogColor = 0;
    std::array<ColorBox*, 4> m_colorBoxes{};
};

} // namespace korvex
