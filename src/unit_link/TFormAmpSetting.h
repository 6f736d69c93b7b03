// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AdUnitSettings.h"

#include <QDialog>

#include <cstdint>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace korvex {

class TADC;

// The modal dialog in which the user chooses the unit's rate, filter and channel. It edits the
// settings record given to Prepare in place: the filter buttons and the default button write
// into it at once, SetBtn writes all three fields, and CancelBtn puts the record back as it was
// when the dialog was prepared, so a cancel keeps nothing of what was chosen. The rate list
// is selection-only, so the record's spsSel always stays within 0..16.
class TFormAmpSetting : public QDialog
{
    Q_OBJECT

public:
    explicit TFormAmpSetting(QWidget* parent = nullptr);

    // Remembers the record, the cancel byte and the unit, and loads the controls from the
    // record. Call before every showing; the references must stay valid while it is shown.
    void Prepare(AdUnitSettings& settings, uint8_t& cancelByte, TADC& adc);

    void Sinc3_RBtnClick();
    void Sinc5_RBtnClick();
    void DefaultBtnClick();
    void SetBtnClick();
    void CancelBtnClick();

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QFrame* Panel2 = nullptr;
    QRadioButton* Sinc3_RBtn = nullptr;
    QRadioButton* Sinc5_RBtn = nullptr;
    QFrame* Panel1 = nullptr;
    QRadioButton* CH0_RBtn = nullptr;
    QRadioButton* CH1_RBtn = nullptr;
    QPushButton* DefaultBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* SetBtn = nullptr;

public slots:
    // Escape and every other way of closing without SetBtn count as CancelBtn: the record is
    // restored and the cancel byte set.
    void reject() override;

private:
    void buildControls();
    // Fills the rate list with the names of the record's filter, keeping the list position.
    void refillRateList(int32_t position);

    AdUnitSettings* m_settings = nullptr;
    AdUnitSettings m_settingsAtPrepare; // what a cancel restores
    uint8_t* m_cancelByte = nullptr;
    TADC* m_adc = nullptr;
};

} // namespace korvex
