#include "app/TFormMain.h"

#include "app/StatusBar.h"
#include "app/core/TextFunctions.h"
#include "app/measurement/SettingsCommands.h"
#include "files/FileIdentities.h"
#include "files/TmyFile.h"
#include "graphs/PaintBox.h"
#include "messages/Prompt.h"
#include "messages/TmyMessage.h"
#include "messages/TmyStatus.h"
#include "unit_link/TADC.h"
#include "unit_link/TFormAmpSetting.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <new>

namespace korvex {
namespace {

constexpr const char* kDeviceName = "KVX2200M";
constexpr const char* kCaption = "Korvex";
constexpr int kHighestPanelIndex = 2;
constexpr int kBorderWidth = 0; // the form's own border width; the frame is outside the client

QLabel* makeLabel(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit* makeReadOnlyEdit(QWidget* parent, const QString& text, int left, int top)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setReadOnly(true);
    edit->setGeometry(left, top, 57, 20);
    return edit;
}

QPushButton* makeButton(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    return button;
}

} // namespace

TFormMain::TFormMain(FtDriver& driver, MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent), m_driver(driver), m_options(std::move(options))
{
    buildControls();
    buildMenus();
    setWindowTitle(QString::fromLatin1(kCaption));
    // The window stays hidden until the first idle pass has loaded the settings.
    m_state.firstIdle = true;
    m_idleTimer.setInterval(0);
    connect(&m_idleTimer, &QTimer::timeout, this, &TFormMain::IdleHandler);

    if (!createOwnedObjects()) {
        m_creationFailed = true;
        close();
        return;
    }
    MeasureStartBtn->setText(QStringLiteral("計測開始"));
    m_ampSetting = new TFormAmpSetting(this);
    requestIdle();
}

TFormMain::~TFormMain()
{
    FormDestroy();
}

void TFormMain::buildControls()
{
    ClientArea = new QWidget(this);
    ClientArea->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(ClientArea);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    PaintBox1 = new PaintBox(ClientArea);
    PaintBox3 = new PaintBox(ClientArea);
    LabelVoltmax = makeLabel(ClientArea, QStringLiteral("+1V"), 0, 0);
    LabelVoltzero = makeLabel(ClientArea, QStringLiteral("0"), 0, 0);
    LabelVoltmin = makeLabel(ClientArea, QStringLiteral("-1V"), 0, 0);
    LabelVoltUnit = makeLabel(ClientArea, QStringLiteral("V"), 0, 0);
    LabelTimeS = makeLabel(ClientArea, QStringLiteral("0"), 0, 0);
    LabelTimeE = makeLabel(ClientArea, QStringLiteral("100ms"), 0, 0);

    MeasureStartBtn = makeButton(ClientArea, QStringLiteral("計測開始"), {712, 396, 75, 25});

    StatusBar1 = new StatusBar(ClientArea);

    GroupBox1 = new QGroupBox(QStringLiteral("実効値"), ClientArea);
    GroupBox1->setGeometry(692, 170, 110, 65);
    EditRMS = makeReadOnlyEdit(GroupBox1, QStringLiteral("Volt"), 8, 24);
    LabelRMS = makeLabel(GroupBox1, QStringLiteral("[Vrms]"), 68, 28);

    GroupBox2 = new QGroupBox(QStringLiteral("ピーク成分"), ClientArea);
    GroupBox2->setGeometry(692, 250, 110, 135);
    EditPeakVolt = makeReadOnlyEdit(GroupBox2, QString(), 8, 24);
    LabelPeakVolt = makeLabel(GroupBox2, QStringLiteral("Vrms"), 68, 28);
    EditPeakdB = makeReadOnlyEdit(GroupBox2, QString(), 8, 48);
    LabelPeakdB = makeLabel(GroupBox2, QStringLiteral("dB"), 68, 52);
    EditPeakHz = makeReadOnlyEdit(GroupBox2, QString(), 8, 72);
    LabelPeakHz = makeLabel(GroupBox2, QStringLiteral("Hz"), 68, 76);
    PeakBackBtn = makeButton(GroupBox2, QStringLiteral("<<"), {16, 100, 40, 25});
    PeakFwdBtn = makeButton(GroupBox2, QStringLiteral(">>"), {60, 100, 40, 25});
}

void TFormMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    auto addItem = [](QMenu* menu, const QString& caption) { return menu->addAction(caption); };

    MenuFile = bar->addMenu(QStringLiteral("ファイル(&F)"));
    MenuFileNew = addItem(MenuFile, QStringLiteral("新規ファイル"));
    MenuFile->addSeparator();
    MenuFilePrintSetting = addItem(MenuFile, QStringLiteral("印刷設定"));
    MenuFilePrint = addItem(MenuFile, QStringLiteral("印刷(&P)"));
    MenuFile->addSeparator();
    MenuFileExit = addItem(MenuFile, QStringLiteral("終了(&X)"));

    MenuMeasure = bar->addMenu(QStringLiteral("計測(&M)"));
    MenuMeasureStart = addItem(MenuMeasure, QStringLiteral("開始(&S)"));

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

    connect(MenuFileExit, &QAction::triggered, this, &TFormMain::MenuFileExitClick);
    connect(MenuADUnitSetting, &QAction::triggered, this, &TFormMain::MenuADUnitSettingClick);

    // Commands whose work is not built yet stay visible but cannot be chosen.
    for (QAction* pending :
         {MenuFileNew, MenuFilePrintSetting, MenuFilePrint, MenuMeasureStart, MenuDataLoad,
          MenuDataSave, MenuTextSave, MenuDispSetting, MenuOpenSettingFile,
          MenuSaveSettingFile, MenuRefLoadFile, MenuRefClear, MenuHelpVersion})
        pending->setEnabled(false);

    setFixedSize(kClientWidth, kClientHeight + bar->sizeHint().height());
}

template <typename Create> bool TFormMain::createOwned(const QString& objectName, Create create)
{
    try {
        if (m_options.beforeCreate)
            m_options.beforeCreate(objectName);
        create();
        return true;
    } catch (const std::bad_alloc&) {
        m_message->ShowFatalMemoryError(objectName);
        return false;
    }
}

bool TFormMain::createOwnedObjects()
{
    try {
        if (m_options.beforeCreate)
            m_options.beforeCreate(QStringLiteral("TmyMessage"));
        m_message = std::make_unique<TmyMessage>(QString::fromLatin1(kDeviceName),
                                                 QString::fromLatin1(kCaption));
    } catch (const std::bad_alloc&) {
        // Without the catalogue the box is shown directly.
        activePrompt().message(QString::fromLatin1(kCaption),
                               QStringLiteral("致命的なメモリエラーです:TmyMessage"),
                               PromptIcon::Error);
        return false;
    }

    auto createLabels = [this](auto& labels) {
        for (QLabel*& label : labels) {
            label = new QLabel(ClientArea);
            label->hide();
        }
    };
    if (!createOwned(QStringLiteral("TLabel_dB"), [&] { createLabels(dbLabels); }))
        return false;
    if (!createOwned(QStringLiteral("TLabel_Freq"), [&] { createLabels(freqLabels); }))
        return false;

    for (QWidget* hidden :
         std::initializer_list<QWidget*>{PaintBox1, PaintBox3, LabelVoltmax, LabelVoltzero,
                                         LabelVoltmin, LabelVoltUnit, LabelTimeS, LabelTimeE})
        hidden->hide();
    auto next = std::copy(freqLabels.begin(), freqLabels.end(), graphLabels.begin());
    next = std::copy(dbLabels.begin(), dbLabels.end(), next);
    for (QLabel* label :
         {LabelVoltmax, LabelVoltzero, LabelVoltmin, LabelVoltUnit, LabelTimeS, LabelTimeE})
        *next++ = label;
    emptyReadouts();

    if (!createOwned(QStringLiteral("myStatus"), [this] {
            m_status = std::make_unique<TmyStatus>(*StatusBar1, QString::fromLatin1(kDeviceName),
                                                   kHighestPanelIndex);
        }))
        return false;
    if (!createOwned(QStringLiteral("ZF_File"), [this] { m_file = std::make_unique<TmyFile>(); }))
        return false;
    return createOwned(QStringLiteral("ADUnit"), [this] { m_adc = std::make_unique<TADC>(m_driver); });
}

void TFormMain::FormDestroy()
{
    m_message.reset();
    m_status.reset();
    m_file.reset();
    if (m_adc)
        m_adc->CloseUnit();
    m_adc.reset();
}

int TFormMain::outerWidth() const
{
    return ClientArea->width() + kFrameWidth;
}

int TFormMain::outerHeight() const
{
    return ClientArea->height() + kFrameHeight;
}

void TFormMain::bringToFront()
{
    showNormal();
    raise();
    activateWindow();
}

void TFormMain::requestIdle()
{
    if (!m_idleTimer.isActive())
        m_idleTimer.start();
}

bool TFormMain::idleWorkPending() const
{
    return m_state.firstIdle || m_state.resizePending;
}

void TFormMain::IdleHandler()
{
    if (m_state.firstIdle)
        firstIdlePass();
    if (m_state.resizePending) {
        m_state.resizePending = false;
        placeStatusBar();
    }
    // Idle processing runs only while there is idle work, so a waiting Korvex uses no CPU.
    if (!idleWorkPending())
        m_idleTimer.stop();
}

void TFormMain::firstIdlePass()
{
    m_state.firstIdle = false;
    loadDefaults();
    titleRefresh(false);
    placeStatusBar();
    if (!isVisible())
        show();
    MeasureStartBtn->setFocus();
}

void TFormMain::placeStatusBar()
{
    StatusBar1->setGeometry(0, ClientArea->height() - kBorderWidth - StatusBar::kHeight,
                            ClientArea->width(), StatusBar::kHeight);
}

void TFormMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    m_state.resizePending = true;
    requestIdle();
}

void TFormMain::loadDefaults()
{
    // The file's values replace the defaults only when the whole file is valid, its dB range
    // included, as when the user opens a settings file.
    SettingsRecords records;
    if (ReadSettingsFileForUse(*m_file, m_options.settingsPath, records)) {
        applyDefaultSettings(records);
        return;
    }
    records = SettingsRecords{};
    applyDefaultSettings(records);
    saveDefaults();
}

void TFormMain::applyDefaultSettings(const SettingsRecords& records)
{
    m_state.settings = records.settings;
    m_state.autoSave = records.autoSave;
    m_state.adSettings = records.unit;
    m_state.adSettingsEdit = records.unit;
}

void TFormMain::saveDefaults()
{
    // The settings of the present data are kept, not the unit dialog's unused edits.
    if (!m_file->SaveSettingsFile(m_options.settingsPath,
                                  QString::fromLatin1(kSettingsFileIdentity), m_state.adSettings,
                                  m_state.autoSave, m_state.settings))
        m_message->ShowSettingsSaveError();
}

void TFormMain::titleWithFileName()
{
    setWindowTitle(QString::fromLatin1(kCaption) + QStringLiteral(" : ") +
                   FileNameOf(m_state.autoSave.DataFileName));
}

void TFormMain::titleRefresh(bool keep)
{
    if (m_state.autoSave.fSaveDataFile && !m_state.autoSave.DataFileName.isEmpty())
        titleWithFileName();
    else if (!keep)
        setWindowTitle(QString::fromLatin1(kCaption) + QStringLiteral(" : Untitled"));
}

void TFormMain::setBusySetEnabled(bool enabled)
{
    for (QMenu* menu : {MenuFile, MenuMeasure, MenuData, MenuSetting, MenuHelp, MenuRef})
        menu->menuAction()->setEnabled(enabled);
    PeakBackBtn->setEnabled(enabled);
    PeakFwdBtn->setEnabled(enabled);
}

void TFormMain::emptyReadouts()
{
    const QString none = QStringLiteral("---");
    m_peakReadout.volt = none;
    m_peakReadout.dB = none;
    m_peakReadout.hz = none;
    EditPeakVolt->setText(none);
    EditPeakdB->setText(none);
    EditPeakHz->setText(none);
    EditRMS->setText(none);
    LabelRMS->setText(QStringLiteral("Vrms"));
    LabelRMS->adjustSize();
}

void TFormMain::MenuFileExitClick()
{
    close();
}

void TFormMain::MenuADUnitSettingClick()
{
    // The chosen settings take effect at the next measurement start.
    m_ampSetting->Prepare(m_state.adSettingsEdit, m_state.dialogCancelled, *m_adc);
    m_ampSetting->exec();
    activateWindow();
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    if (!m_creationFailed)
        FormCloseQuery();
    m_idleTimer.stop();
    event->accept();
}

void TFormMain::FormCloseQuery()
{
    // Closing is never refused and never asks about unsaved data.
    saveDefaults();
}

} // namespace korvex
