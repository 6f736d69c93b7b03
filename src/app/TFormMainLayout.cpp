// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusBar.h"
#include "app/TFormMain.h"
#include "graphs/PaintBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

namespace korvex {
namespace {

// Applied as a negative margin on both sides of the frequency readout, so its 51 pixels of text
// room grow to 51 + 2 + 2 = 55, enough for the 54-pixel widest frequency.
constexpr int kReadoutPaddingTakenBack = 2;
// A held peak button waits this long, then steps this often (about 30 lines a second).
constexpr int kPeakRepeatDelayMs = 400;
// At one line per repeat, crossing all 131071 lines of a spectrum by holding a button would take
// about 131071 × 33 ms, some 72 minutes, so the larger Shift and Ctrl steps matter for long
// spectra.
constexpr int kPeakRepeatIntervalMs = 33;

// adjustSize fits the label to the text it has now; a later setText does not resize it, so code
// that changes these texts calls adjustSize again, as emptyReadouts does for LabelRMS and
// LabelPeakVolt.
QLabel* makeLabel(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// A 57 × 20 read-only box: the readouts show values the user can select but not type into, and
// every readout shares this width.
QLineEdit* makeReadOnlyEdit(QWidget* parent, const QString& text, int left, int top)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setReadOnly(true);
    edit->setGeometry(left, top, 57, 20);
    return edit;
}

// The geometry is absolute pixels inside the parent, which is either the fixed-size client area or
// a group box.
QPushButton* makeButton(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    // Return presses the focused button, as Space does.
    button->setAutoDefault(true);
    return button;
}

} // namespace

// Every position below is a fixed pixel place in the 812 × 474 client area. The constructor runs
// this before createOwnedObjects, which hides and collects these labels and hands both paint boxes
// to the graph drawer, so any control renamed or dropped here breaks that step.
void TFormMain::buildControls()
{
    ClientArea = new QWidget(this);
    ClientArea->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(ClientArea);
    setAcceptDrops(true); // a data or settings file dropped anywhere on the window
    // A fixed-size window: minimise and close, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // No geometry is set here; createOwnedObjects hides both and passes them to TGraph_FFT.
    PaintBox1 = new PaintBox(ClientArea);
    PaintBox3 = new PaintBox(ClientArea);
    // These six, in the order createOwnedObjects lists them, are the last six entries of
    // graphLabels, after the 17 frequency and 21 dB labels; their texts here only size them before
    // the graphs take over.
    LabelVoltmax = makeLabel(ClientArea, QStringLiteral("+1V"), 0, 0);
    LabelVoltzero = makeLabel(ClientArea, QStringLiteral("0"), 0, 0);
    LabelVoltmin = makeLabel(ClientArea, QStringLiteral("-1V"), 0, 0);
    LabelVoltUnit = makeLabel(ClientArea, QStringLiteral("V"), 0, 0);
    LabelTimeS = makeLabel(ClientArea, QStringLiteral("0"), 0, 0);
    LabelTimeE = makeLabel(ClientArea, QStringLiteral("100ms"), 0, 0);

    MeasureStartBtn = makeButton(ClientArea, QStringLiteral("計測開始"), {712, 396, 75, 25});

    // Its geometry comes from placeStatusBar: the full client width, with its top at 474 − 0 −
    // StatusBar::kHeight.
    StatusBar1 = new StatusBar(ClientArea);

    GroupBox1 = new QGroupBox(QStringLiteral("実効値"), ClientArea);
    GroupBox1->setGeometry(692, 170, 110, 65);
    // Both design texts are short-lived: emptyReadouts, run during creation, sets the edit to
    // "---" and the label to "Vrms".
    EditRMS = makeReadOnlyEdit(GroupBox1, QStringLiteral("Volt"), 8, 24);
    LabelRMS = makeLabel(GroupBox1, QStringLiteral("[Vrms]"), 68, 28);

    GroupBox2 = new QGroupBox(QStringLiteral("ピーク成分"), ClientArea);
    GroupBox2->setGeometry(692, 250, 110, 135);
    EditPeakVolt = makeReadOnlyEdit(GroupBox2, QString(), 8, 24);
    LabelPeakVolt = makeLabel(GroupBox2, QStringLiteral("Vrms"), 68, 28);
    EditPeakdB = makeReadOnlyEdit(GroupBox2, QString(), 8, 48);
    LabelPeakdB = makeLabel(GroupBox2, QStringLiteral("dB"), 68, 52);
    EditPeakHz = makeReadOnlyEdit(GroupBox2, QString(), 8, 72);
    // Frequencies up to 15624.881 Hz take nine half-width characters, 54 pixels: Qt's padding
    // inside the frame leaves 51, so this edit gives back 2 of it on each side. (The other
    // readouts' widest texts, such as "-180.00", fit with the usual padding.)
    EditPeakHz->setTextMargins(-kReadoutPaddingTakenBack, 0, -kReadoutPaddingTakenBack, 0);
    LabelPeakHz = makeLabel(GroupBox2, QStringLiteral("Hz"), 68, 76);
    PeakBackBtn = makeButton(GroupBox2, QStringLiteral("<<"), {16, 100, 40, 25});
    PeakFwdBtn = makeButton(GroupBox2, QStringLiteral(">>"), {60, 100, 40, 25});
    // Held down, the buttons step on by themselves; a spectrum has up to 131071 lines.
    for (QPushButton* button : {PeakBackBtn, PeakFwdBtn}) {
        // An auto-repeating QPushButton emits clicked on each repeat, so the slots connected below
        // step once per repeat.
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(kPeakRepeatDelayMs);
        button->setAutoRepeatInterval(kPeakRepeatIntervalMs);
    }
    PeakBackBtn->setToolTip(QStringLiteral("1本下の線へ (←)\nShift: 10本 / Ctrl: 前のピークへ"));
    PeakFwdBtn->setToolTip(QStringLiteral("1本上の線へ (→)\nShift: 10本 / Ctrl: 次のピークへ"));

    // Above the readouts a running measurement shows how far it is, when it will end (the
    // date and time on a line of their own, so they fit the column) and, at once, that its
    // input clips.
    MeasureProgress = new QProgressBar(ClientArea);
    // The right-hand column stacks down from here at x = 692, 110 wide: the progress bar at
    // 92–108, the end time at 112, the clip warning at 144, then GroupBox1 at 170 and GroupBox2 at
    // 250.
    MeasureProgress->setGeometry(692, 92, 110, 16);
    MeasureProgress->setTextVisible(true);
    MeasureProgress->hide();
    LabelMeasureEnd = makeLabel(ClientArea, QString(), 692, 112);
    LabelMeasureEnd->hide();
    LabelInputClipped = makeLabel(ClientArea, QStringLiteral("入力レベル超過"), 692, 144);
    // The label's own palette is copied and changed, so only this label's text turns red.
    QPalette warning = LabelInputClipped->palette();
    warning.setColor(QPalette::WindowText, Qt::red);
    LabelInputClipped->setPalette(warning);
    LabelInputClipped->hide();

    // Both peak buttons and the start button go through clicked, which covers the mouse, Space,
    // Return (autoDefault) and the auto-repeats alike.
    connect(MeasureStartBtn, &QPushButton::clicked, this, &TFormMain::MeasureStartBtnClick);
    connect(PeakFwdBtn, &QPushButton::clicked, this, &TFormMain::PeakFwdBtnClick);
    connect(PeakBackBtn, &QPushButton::clicked, this, &TFormMain::PeakBackBtnClick);
    connect(StatusBar1, &StatusBar::clicked, this, &TFormMain::StatusBar1Click);
    connect(PaintBox1, &PaintBox::mouseDown, this, &TFormMain::PaintBox1MouseDown);

    // The arrow keys step the peak readout as the buttons do, with the same modifiers.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        // Three modifier sets times two directions give six shortcuts; a combination such as
        // Shift+Ctrl+arrow matches none of them.
        for (const int direction : {-1, 1}) {
            const QKeyCombination keys(modifiers, direction > 0 ? Qt::Key_Right : Qt::Key_Left);
            auto* shortcut = new QShortcut(QKeySequence(keys), this);
            shortcut->setAutoRepeat(true);
            // The lambda captures direction and modifiers by value, so each shortcut passes its
            // own pair to stepPeakReadout.
            connect(shortcut, &QShortcut::activated, this,
                    [this, direction, modifiers] { stepPeakReadout(direction, modifiers); });
        }
    }
}

void TFormMain::buildMenus()
{
    // QMainWindow::menuBar creates the bar on its first call and keeps owning it.
    QMenuBar* bar = menuBar();
    // addAction returns the new QAction, which is kept in the matching public member.
    auto addItem = [](QMenu* menu, const QString& caption) { return menu->addAction(caption); };

    // The & in each caption marks the Alt mnemonic letter, here Alt+F.
    MenuFile = bar->addMenu(QStringLiteral("ファイル(&F)"));
    MenuFileNew = addItem(MenuFile, QStringLiteral("新規ファイル"));
    MenuFile->addSeparator();
    MenuFilePrintSetting = addItem(MenuFile, QStringLiteral("印刷設定"));
    MenuFilePrint = addItem(MenuFile, QStringLiteral("印刷(&P)"));
    MenuFile->addSeparator();
    MenuFileExit = addItem(MenuFile, QStringLiteral("終了(&X)"));

    MenuMeasure = bar->addMenu(QStringLiteral("計測(&M)"));
    MenuMeasureStart = addItem(MenuMeasure, QStringLiteral("開始(&S)"));
    MenuMeasureMetrics = addItem(MenuMeasure, QStringLiteral("信号特性"));
    MenuMeasureSpectrum = addItem(MenuMeasure, QStringLiteral("スペクトル解析"));
    MenuMeasureRecording = addItem(MenuMeasure, QStringLiteral("連続記録"));
    MenuMeasureNoise = addItem(MenuMeasure, QStringLiteral("ノイズ解析"));

    MenuData = bar->addMenu(QStringLiteral("データ(&D)"));
    MenuDataLoad = addItem(MenuData, QStringLiteral("読込み"));
    MenuDataSave = addItem(MenuData, QStringLiteral("保存"));
    MenuData->addSeparator();
    MenuTextSave = addItem(MenuData, QStringLiteral("FFT結果出力"));

    MenuSetting = bar->addMenu(QStringLiteral("設定(&S)"));
    MenuDispSetting = addItem(MenuSetting, QStringLiteral("計測/表示設定"));
    MenuADUnitSetting = addItem(MenuSetting, QStringLiteral("AD変換ユニット設定"));
    MenuSetting->addSeparator();
    MenuOpenSettingFile = addItem(MenuSetting, QStringLiteral("読込み"));
    MenuSaveSettingFile = addItem(MenuSetting, QStringLiteral("保存"));

    MenuRef = bar->addMenu(QStringLiteral("参照データ(&R)"));
    MenuRefLoadFile = addItem(MenuRef, QStringLiteral("読み込み"));
    MenuRefClear = addItem(MenuRef, QStringLiteral("データをクリア"));

    MenuHelp = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    MenuHelpVersion = addItem(MenuHelp, QStringLiteral("バージョン(&V)"));

    // The print items, the measurement windows and the unit dialog are wired here to slots defined
    // in the other TFormMain source files.
    connect(MenuFileNew, &QAction::triggered, this, &TFormMain::MenuFileNewClick);
    connect(MenuFileExit, &QAction::triggered, this, &TFormMain::MenuFileExitClick);
    connect(MenuFilePrintSetting, &QAction::triggered, this, &TFormMain::MenuFilePrintSettingClick);
    connect(MenuFilePrint, &QAction::triggered, this, &TFormMain::MenuFilePrintClick);
    connect(MenuMeasureStart, &QAction::triggered, this, &TFormMain::MenuMeasureStartClick);
    connect(MenuMeasureMetrics, &QAction::triggered, this, &TFormMain::MenuMeasureMetricsClick);
    connect(MenuMeasureSpectrum, &QAction::triggered, this, &TFormMain::MenuMeasureSpectrumClick);
    connect(MenuMeasureRecording, &QAction::triggered, this, &TFormMain::MenuMeasureRecordingClick);
    connect(MenuMeasureNoise, &QAction::triggered, this, &TFormMain::MenuMeasureNoiseClick);
    connect(MenuADUnitSetting, &QAction::triggered, this, &TFormMain::MenuADUnitSettingClick);
    connect(MenuDataLoad, &QAction::triggered, this, &TFormMain::MenuDataLoadClick);
    connect(MenuDataSave, &QAction::triggered, this, &TFormMain::MenuDataSaveClick);
    connect(MenuTextSave, &QAction::triggered, this, &TFormMain::MenuTextSaveClick);
    connect(MenuDispSetting, &QAction::triggered, this, &TFormMain::MenuDispSettingClick);
    connect(MenuOpenSettingFile, &QAction::triggered, this, &TFormMain::MenuOpenSettingFileClick);
    connect(MenuSaveSettingFile, &QAction::triggered, this, &TFormMain::MenuSaveSettingFileClick);
    connect(MenuRefLoadFile, &QAction::triggered, this, &TFormMain::MenuRefLoadFileClick);
    connect(MenuRefClear, &QAction::triggered, this, &TFormMain::MenuRefClearClick);
    connect(MenuHelpVersion, &QAction::triggered, this, &TFormMain::MenuHelpVersionClick);

    // This has to come after all the menus exist, since the bar's height hint depends on them.
    // Only the menu bar is added to the client height because StatusBar1 sits inside ClientArea,
    // not in QMainWindow's status-bar slot, so the client area stays 812 × 474.
    setFixedSize(kClientWidth, kClientHeight + bar->sizeHint().height());
}

} // namespace korvex
