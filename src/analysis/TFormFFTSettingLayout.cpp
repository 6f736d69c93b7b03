// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/AnalysisSettings.h"
#include "analysis/ColorBox.h"
#include "analysis/RadioGroup.h"
#include "analysis/SettingsRanges.h"
#include "analysis/TFormFFTSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korvex {
namespace {

// Two columns of groups, then the colours and the data file across the whole width, then
// the buttons.
constexpr int kLeftColumn = 8;
// The left column ends at 8 + 180 = 188, so the right column starts 8 pixels later at 196; its
// width of 178 ends it at 374, 8 pixels short of the 382-pixel client width.
constexpr int kRightColumn = 196;
constexpr int kLeftWidth = 180;
constexpr int kRightWidth = 178;
// 382 − 2·8 = 366, so full-width groups run from 8 to 374 and share their right edge with the
// right column.
constexpr int kFullWidth = TFormFFTSetting::kClientWidth - 2 * kLeftColumn;
constexpr int kListWidth = 100;
constexpr int kListHeight = 22;
constexpr int kCheckWidth = 160;
constexpr int kCheckHeight = 17;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kColorBoxWidth = 25;
constexpr int kColorBoxHeight = 20;

// Geometry is in the parent's coordinates; the pointer comes back with its own type, so a control
// can be created, placed and stored in one expression.
template <typename Widget> Widget* place(Widget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Every check box sits 12 pixels in from its parent's left edge and is 17 pixels high; only the
// save check box asks for more than the default 160 width.
QCheckBox* checkBox(QWidget* parent, const QString& text, int top, int width = kCheckWidth)
{
    return place(new QCheckBox(text, parent), 12, top, width, kCheckHeight);
}

// adjustSize sizes the label to its text, so callers give only a position.
QLabel* label(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// A selection-only list of items on a scale, with its "から" or "まで" beside it.
QComboBox* list(QWidget* parent, const QStringList& items, int top, const QString& suffix)
{
    // The suffix label goes 6 pixels past the list's right edge (at 118) and 4 pixels lower, so
    // its text lines up with the list's.
    auto* box = place(new QComboBox(parent), 12, top, kListWidth, kListHeight);
    box->setEditable(false);
    // Every item is shown at once when the list opens, with no scrolling.
    box->setMaxVisibleItems(items.size());
    box->addItems(items);
    if (!suffix.isEmpty())
        label(parent, suffix, 12 + kListWidth + 6, top + 4);
    return box;
}

// Item i of the result is text(first + i); for example, first 2 and count 3 give the texts of
// positions 2, 3 and 4. A count of 0 or less gives an empty list.
QStringList itemTexts(int32_t first, int32_t count, QString (*text)(int32_t))
{
    QStringList items;
    for (int32_t position = first; position < first + count; ++position)
        items << text(position);
    return items;
}

} // namespace

void TFormFFTSetting::buildControls()
{
    const QString from = QStringLiteral("から");
    const QString to = QStringLiteral("まで");

    GroupBoxGraph =
        place(new QGroupBox(QStringLiteral("グラフ選択"), this), kLeftColumn, 8, kLeftWidth, 84);
    CheckWaveGraph = checkBox(GroupBoxGraph, QStringLiteral("信号波形も表示する"), 20);
    CheckSigVolt = checkBox(GroupBoxGraph, QStringLiteral("電圧値で表示"), 40);
    CheckDCCut2 = checkBox(GroupBoxGraph, QStringLiteral("交流分のみ表示"), 60);

    GroupBoxCalc = place(new QGroupBox(QStringLiteral("計算オプション"), this), kRightColumn, 8,
                         kRightWidth, 60);
    CheckWinFuncAdjust = checkBox(GroupBoxCalc, QStringLiteral("窓関数による減衰を補正"), 18);
    CheckDCCut = checkBox(GroupBoxCalc, QStringLiteral("直流成分をカット"), 38);
    // The data-count label and list belong to the dialog, not to GroupBoxCalc, and sit just below
    // that group, which ends at 8 + 60 = 68.
    LabelDNum = label(this, QStringLiteral("データ数"), kRightColumn + 8, 74);
    ComboBoxDNum = place(new QComboBox(this), kRightColumn + 64, 70, kListWidth, kListHeight);
    ComboBoxDNum->setEditable(false);
    ComboBoxDNum->addItems(itemTexts(0, kDataCountItems, DataCountItemText));

    GroupBoxFreq = place(new QGroupBox(QStringLiteral("表示周波数範囲"), this), kLeftColumn, 100,
                         kLeftWidth, 76);
    ComboBoxFreqS = list(GroupBoxFreq, itemTexts(0, kFreqStartItems, FrequencyItemText), 20, from);
    // The end list starts at kFreqEndFirstPosition, so its index i shows position
    // kFreqEndFirstPosition + i, not position i as in the start list; the dB bottom list is offset
    // the same way.
    ComboBoxFreqE = list(
        GroupBoxFreq, itemTexts(kFreqEndFirstPosition, kFreqEndItems, FrequencyItemText), 46, to);

    RadioGroup1 =
        new RadioGroup(QStringLiteral("スペクトルＸ軸"),
                       {QStringLiteral("周波数直線表示"), QStringLiteral("周波数対数表示")},
                       QRect(kRightColumn, 100, kRightWidth, 76), this);

    GroupBoxdB = place(new QGroupBox(QStringLiteral("スペクトルｄＢ表示"), this), kLeftColumn, 184,
                       kLeftWidth, 104);
    ComboBoxdBS = list(GroupBoxdB, itemTexts(0, kDbTopItems, DecibelItemText), 20, from);
    ComboBoxdBE = list(GroupBoxdB,
                       itemTexts(kDbBottomFirstPosition, kDbBottomItems, DecibelItemText), 46, to);
    CheckBoxAbsodB = checkBox(GroupBoxdB, QString(), 78);

    RadioGroup2 = new RadioGroup(QStringLiteral("窓関数"),
                                 {QStringLiteral("矩形波窓"), QStringLiteral("ハニング窓"),
                                  QStringLiteral("ハミング窓"), QStringLiteral("フラットトップ")},
                                 QRect(kRightColumn, 184, kRightWidth, 104), this);

    // The curves' colours on the left, the grid's on the right.
    GroupBoxColor =
        place(new QGroupBox(QStringLiteral("線色"), this), kLeftColumn, 296, kFullWidth, 76);
    // Each colour box gets its caption 8 pixels to its right, both in GroupBoxColor's coordinates.
    auto colorBox = [this](int left, int top, const QString& caption) {
        auto* box = place(new ColorBox(GroupBoxColor), left, top, kColorBoxWidth, kColorBoxHeight);
        label(GroupBoxColor, caption, left + kColorBoxWidth + 8, top + 4);
        return box;
    };
    PaintBox1 = colorBox(16, 20, QStringLiteral("グラフ線"));
    PaintBox4 = colorBox(16, 46, QStringLiteral("参照データ"));
    PaintBox2 = colorBox(kRightColumn, 20, QStringLiteral("主目盛り線"));
    PaintBox3 = colorBox(kRightColumn, 46, QStringLiteral("副目盛り線"));
    // The array is in box-number order (1, 2, 3, 4), not creation order, so index k holds
    // PaintBox(k + 1).
    m_colorBoxes = {PaintBox1, PaintBox2, PaintBox3, PaintBox4};

    GroupBoxSave = place(new QGroupBox(QStringLiteral("計測データ保存"), this), kLeftColumn, 380,
                         kFullWidth, 84);
    CheckSaveData =
        checkBox(GroupBoxSave, QStringLiteral("計測終了時に自動でデータを保存"), 20, 250);
    // Wider than the other buttons: six full-width characters fill 75 pixels.
    FileBtn = place(new QPushButton(QStringLiteral("ファイル選択"), GroupBoxSave), 12, 46, 88,
                    kButtonHeight);
    // 366 − 120 = 246 wide, from 108 to 354, leaving 12 pixels inside the group's right edge;
    // being read-only, the field changes only through the file choice.
    EditFileName = place(new QLineEdit(GroupBoxSave), 108, 48, kFullWidth - 120, 21);
    EditFileName->setReadOnly(true);

    // 513 − 8 − 25 = 480; middle = 191 − 37 = 154 (integer halves); gap = 113, which puts the
    // three buttons at 41, 154 and 267.
    const int buttonTop = kClientHeight - 8 - kButtonHeight;
    const int middle = kClientWidth / 2 - kButtonWidth / 2;
    const int gap = kButtonWidth + 38;
    DefaultBtn = place(new QPushButton(QStringLiteral("既定値"), this), middle - gap, buttonTop,
                       kButtonWidth, kButtonHeight);
    CancelBtn = place(new QPushButton(QStringLiteral("取り消し"), this), middle, buttonTop,
                      kButtonWidth, kButtonHeight);
    SetBtn = place(new QPushButton(QStringLiteral("設定"), this), middle + gap, buttonTop,
                   kButtonWidth, kButtonHeight);
    // Without autoDefault, Return does not press whichever of these buttons has focus.
    for (QPushButton* button : {FileBtn, DefaultBtn, CancelBtn, SetBtn})
        button->setAutoDefault(false);
}

void TFormFFTSetting::connectHandlers()
{
    // A list's change handler runs for the user's choice only; the dialog's own selections
    // never move another list.
    connect(ComboBoxFreqS, &QComboBox::activated, this, &TFormFFTSetting::ComboBoxFreqSChange);
    connect(ComboBoxFreqE, &QComboBox::activated, this, &TFormFFTSetting::ComboBoxFreqEChange);
    connect(ComboBoxdBS, &QComboBox::activated, this, &TFormFFTSetting::ComboBoxdBSChange);
    connect(ComboBoxdBE, &QComboBox::activated, this, &TFormFFTSetting::ComboBoxdBEChange);
    connect(RadioGroup1, &RadioGroup::clicked, this, &TFormFFTSetting::RadioGroup1Click);
    // clicked, unlike toggled, is not emitted by setChecked, so filling the controls from the
    // settings runs none of these handlers.
    connect(CheckBoxAbsodB, &QCheckBox::clicked, this, &TFormFFTSetting::CheckBoxAbsodBClick);
    connect(CheckSigVolt, &QCheckBox::clicked, this, &TFormFFTSetting::CheckSigVoltClick);
    // Ticked or unticked by the user or by the dialog, as the one-shot flag expects.
    connect(CheckSaveData, &QCheckBox::toggled, this, &TFormFFTSetting::CheckSaveDataClick);
    connect(PaintBox1, &ColorBox::clicked, this, &TFormFFTSetting::PaintBox1Click);
    connect(PaintBox2, &ColorBox::clicked, this, &TFormFFTSetting::PaintBox2Click);
    connect(PaintBox3, &ColorBox::clicked, this, &TFormFFTSetting::PaintBox3Click);
    connect(PaintBox4, &ColorBox::clicked, this, &TFormFFTSetting::PaintBox4Click);
    connect(FileBtn, &QPushButton::clicked, this, &TFormFFTSetting::FileBtnClick);
    connect(DefaultBtn, &QPushButton::clicked, this, &TFormFFTSetting::DefaultBtnClick);
    // Other ways out reach the same cancel path through reject.
    connect(CancelBtn, &QPushButton::clicked, this, &TFormFFTSetting::CancelBtnClick);
    connect(SetBtn, &QPushButton::clicked, this, &TFormFFTSetting::SetBtnClick);
}

} // namespace korvex
