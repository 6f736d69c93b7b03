// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/TFormAmpSetting.h"

#include "unit_link/TADC.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace korvex {
namespace {

// These are the fixed client size and the screen position the dialog is moved to, in pixels.
constexpr int kClientWidth = 303;
constexpr int kClientHeight = 189;
constexpr int kScreenLeft = 235;
constexpr int kScreenTop = 122;

// Sets the geometry and hands back the same pointer with its own type, so a control is created,
// placed and stored in one assignment.
template <typename Widget> Widget* place(Widget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A plain 1-pixel box frame. The parent widget owns it, as it does every control built here.
QFrame* singleBorderPanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    return panel;
}

} // namespace

TFormAmpSetting::TFormAmpSetting(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    move(kScreenLeft, kScreenTop);
    buildControls();
}

void TFormAmpSetting::buildControls()
{
    Label1 = new QLabel(QStringLiteral("サンプリング"), this);
    Label1->move(24, 16);
    Label1->adjustSize();
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(false);
    // The width is fixed at 121 pixels; the height is the combo box's own preferred height.
    place(ComboBox1, 24, 32, 121, ComboBox1->sizeHint().height());

    // Each panel holds one pair of radio buttons, so the filter and the channel are two
    // independent choices.
    Panel2 = place(singleBorderPanel(this), 24, 64, 120, 61);
    // The coordinates are relative to the panel, not the dialog.
    Sinc3_RBtn = place(new QRadioButton(QStringLiteral("Sinc3"), Panel2), 16, 8, 65, 17);
    Sinc5_RBtn = place(new QRadioButton(QStringLiteral("Sinc5+Sinc1"), Panel2), 16, 32, 89, 17);
    Panel1 = place(singleBorderPanel(this), 156, 64, 120, 61);
    CH0_RBtn = place(new QRadioButton(QStringLiteral("CH0"), Panel1), 16, 8, 53, 17);
    CH1_RBtn = place(new QRadioButton(QStringLiteral("CH1"), Panel1), 16, 32, 53, 17);

    DefaultBtn = place(new QPushButton(QStringLiteral("既定値"), this), 24, 140, 75, 25);
    CancelBtn = place(new QPushButton(QStringLiteral("取り消し"), this), 112, 140, 75, 25);
    SetBtn = place(new QPushButton(QStringLiteral("設定"), this), 200, 140, 75, 25);
    // With auto-default off, the Enter key does not press whichever button has the focus.
    for (QPushButton* button : {DefaultBtn, CancelBtn, SetBtn})
        button->setAutoDefault(false);

    setTabOrder(ComboBox1, DefaultBtn);
    setTabOrder(DefaultBtn, CancelBtn);
    setTabOrder(CancelBtn, SetBtn);
    setTabOrder(SetBtn, Sinc3_RBtn);
    setTabOrder(Sinc3_RBtn, CH0_RBtn);

    // A radio button checked from code raises its click handler when it was not checked
    // before, as a user's click does.
    connect(Sinc3_RBtn, &QRadioButton::toggled, this, [this](bool checked) {
        // Unchecking also emits toggled, with false, and that is ignored, so each change runs only
        // the handler of the button that became checked.
        if (checked)
            Sinc3_RBtnClick();
    });
    connect(Sinc5_RBtn, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            Sinc5_RBtnClick();
    });
    connect(DefaultBtn, &QPushButton::clicked, this, &TFormAmpSetting::DefaultBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TFormAmpSetting::CancelBtnClick);
    connect(SetBtn, &QPushButton::clicked, this, &TFormAmpSetting::SetBtnClick);
}

void TFormAmpSetting::Prepare(AdUnitSettings& settings, uint8_t& cancelByte, TADC& adc)
{
    m_settings = &settings;
    // This copy is what reject writes back, so edits made by the filter and default buttons while
    // the dialog is shown are undone.
    m_settingsAtPrepare = settings;
    m_cancelByte = &cancelByte;
    m_adc = &adc;
    // A record from a damaged settings file may hold a rate index outside the table; the
    // list then shows the default rate.
    const bool known = settings.spsSel >= 0 && settings.spsSel < kRateIndexCount;
    // The rate list is filled before the radio buttons are set, so a filter handler fired below
    // refills it at a valid position.
    refillRateList(known ? settings.spsSel : kFastestRateIndex);
    // Checking a button that was not checked runs its handler. The handler writes back the same
    // sinc3 value and refills the list at the current position, so m_settings must already be set.
    if (settings.sinc3) {
        Sinc3_RBtn->setChecked(true);
        Sinc5_RBtn->setChecked(false);
    } else {
        Sinc5_RBtn->setChecked(true);
        Sinc3_RBtn->setChecked(false);
    }
    // Any ch_sel other than 1 shows CH0.
    if (settings.ch_sel == 1) {
        CH0_RBtn->setChecked(false);
        CH1_RBtn->setChecked(true);
    } else {
        CH0_RBtn->setChecked(true);
        CH1_RBtn->setChecked(false);
    }
    setWindowTitle(m_adc->UnitName());
}

void TFormAmpSetting::refillRateList(int32_t position)
{
    ComboBox1->clear();
    // Before Prepare there is no record, and the list shows the names for sinc3 false.
    const bool sinc3 = m_settings != nullptr && m_settings->sinc3;
    for (int32_t i = 0; i < kRateIndexCount; ++i)
        ComboBox1->addItem(TADC::RateName(i, sinc3));
    // clear leaves no current item, so the given position is selected again after the refill.
    ComboBox1->setCurrentIndex(position);
}

void TFormAmpSetting::Sinc3_RBtnClick()
{
    // Without a record from Prepare, the click changes nothing.
    if (m_settings == nullptr)
        return;
    m_settings->sinc3 = true;
    // The position is kept, so for example rate 5 stays selected while its name changes to the
    // Sinc3 wording.
    refillRateList(ComboBox1->currentIndex());
}

void TFormAmpSetting::Sinc5_RBtnClick()
{
    if (m_settings == nullptr)
        return;
    m_settings->sinc3 = false;
    refillRateList(ComboBox1->currentIndex());
}

void TFormAmpSetting::DefaultBtnClick()
{
    if (m_settings == nullptr)
        return;
    *m_settings = AdUnitSettings{};
    // The radio buttons are set to Sinc5 and CH0 whatever the default record holds. If Sinc5 was
    // not already checked, its handler writes sinc3 false into the record and refills the list at
    // this position.
    ComboBox1->setCurrentIndex(m_settings->spsSel);
    Sinc5_RBtn->setChecked(true);
    Sinc3_RBtn->setChecked(false);
    CH0_RBtn->setChecked(true);
    CH1_RBtn->setChecked(false);
}

void TFormAmpSetting::SetBtnClick()
{
    if (m_settings == nullptr)
        return;
    // All three fields are read from the controls here; the channel reaches the record only at
    // this point.
    m_settings->spsSel = ComboBox1->currentIndex();
    m_settings->sinc3 = Sinc3_RBtn->isChecked();
    m_settings->ch_sel = CH1_RBtn->isChecked() ? 1 : 0;
    *m_cancelByte = 0;
    accept();
}

void TFormAmpSetting::CancelBtnClick()
{
    // Routed through reject, so this button and Escape share the restore.
    reject();
}

void TFormAmpSetting::reject()
{
    // The null checks cover a close before Prepare has given a record and cancel byte.
    if (m_settings != nullptr)
        *m_settings = m_settingsAtPrepare;
    if (m_cancelByte != nullptr)
        *m_cancelByte = 1;
    QDialog::reject();
}

} // namespace korvex
