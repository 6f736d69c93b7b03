// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TFormMain.h"

#include "analysis/AnalysisTables.h"
#include "analysis/TFormFFTSetting.h"
#include "analysis/TmyFFT.h"
#include "app/StatusBar.h"
#include "app/TFormVersion.h"
#include "app/measurement/DataFileCommands.h"
#include "app/measurement/DisplaySettingsChange.h"
#include "app/measurement/MeasurementRun.h"
#include "app/measurement/SettingsCommands.h"
#include "app/measurement/SettingsFileCommands.h"
#include "app/measurement/UnsavedData.h"
#include "app/measurement/WindowTitle.h"
#include "core/TextFunctions.h"
#include "files/FileIdentities.h"
#include "files/SettingsSections.h"
#include "files/TmyFile.h"
#include "graphs/PaintBox.h"
#include "graphs/TGraph_FFT.h"
#include "messages/Prompt.h"
#include "messages/TmyMessage.h"
#include "messages/TmyStatus.h"
#include "unit_link/RateTables.h"
#include "unit_link/TADC.h"
#include "unit_link/TFormAmpSetting.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>

#include <new>
#include <utility>

namespace korvex {
namespace {

constexpr int kHighestPanelIndex = 2;
constexpr int kBorderWidth = 0; // the form's own border width; the frame is outside the client

} // namespace

TFormMain::TFormMain(FtDriver& driver, MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent), m_driver(driver), m_options(std::move(options))
{
    buildControls();
    buildMenus();
    setWindowTitle(ProgramCaption());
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
    // The settings file keeps the data-file name in code page 932.
    m_fftSetting = new TFormFFTSetting(IsStorableDataFileName, this);
    m_version = new TFormVersion(this);
    requestIdle();
}

TFormMain::~TFormMain()
{
    FormDestroy();
}

bool TFormMain::createOwned(const QString& objectName, const std::function<void()>& create)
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
        m_message = std::make_unique<TmyMessage>(UnitName(), ProgramCaption());
    } catch (const std::bad_alloc&) {
        // Without the catalogue the box is shown directly.
        activePrompt().message(ProgramCaption(),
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
            m_status = std::make_unique<TmyStatus>(*StatusBar1, UnitName(), kHighestPanelIndex);
        }))
        return false;
    if (!createOwned(QStringLiteral("ZF_File"), [this] { m_file = std::make_unique<TmyFile>(); }))
        return false;
    if (!createOwned(QStringLiteral("myFFT"),
                     [this] { m_fft = std::make_unique<TmyFFT>(m_state.settings); }))
        return false;
    if (!createOwned(QStringLiteral("ADUnit"),
                     [this] { m_adc = std::make_unique<TADC>(m_driver); }))
        return false;
    if (!createOwned(QStringLiteral("FFTGraph"), [this] {
            m_graph = std::make_unique<TGraph_FFT>(
                PaintBox1, PaintBox3, graphLabels, m_state.ref, m_state.data, m_state.adSettings,
                m_state.settings, [this] { return QSize(outerWidth(), outerHeight()); });
        }))
        return false;
    m_run = std::make_unique<MeasurementRun>(m_state, *m_adc, *m_fft, *m_file, *m_message,
                                             *m_status, static_cast<MeasurementView&>(*this));
    m_dataFiles = std::make_unique<DataFileCommands>(m_state, *m_file, *m_fft, *m_message,
                                                     *m_status, static_cast<CommandView&>(*this));
    m_settingsFiles = std::make_unique<SettingsFileCommands>(
        m_state, *m_file, *m_message, *m_status, static_cast<CommandView&>(*this));
    return true;
}

void TFormMain::FormDestroy()
{
    stopRecording();
    m_dataFiles.reset();
    m_settingsFiles.reset();
    m_run.reset();
    m_message.reset();
    m_status.reset();
    m_file.reset();
    if (m_adc)
        m_adc->CloseUnit();
    m_adc.reset();
    m_fft.reset();
    m_graph.reset();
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
        m_idleTimer.start(0);
}

bool TFormMain::idleWorkPending() const
{
    return m_state.firstIdle || m_state.resizePending || m_state.measuring;
}

void TFormMain::IdleHandler()
{
    if (m_state.measuring)
        pollMeasurement();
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
    m_tablesWarmUp = std::make_unique<AnalysisTablesWarmUp>(
        WindowShapeOf(m_state.settings.whichWindowFunc), m_state.settings.DataCountMax);
    showTitle();
    layOutGraphs();
    showGraphs();
    placeStatusBar();
    if (!isVisible())
        show();
    MeasureStartBtn->setFocus();
    if (!m_fileToOpen.isEmpty())
        openFile(std::exchange(m_fileToOpen, QString()));
}

void TFormMain::placeStatusBar()
{
    StatusBar1->setGeometry(0, ClientArea->height() - kBorderWidth - StatusBar::kHeight,
                            ClientArea->width(), StatusBar::kHeight);
}

// Scales, layout, bitmap sizes and empty grids, in the order the graph drawer needs them.
void TFormMain::layOutGraphs()
{
    m_graph->UpdateScales();
    m_graph->LayoutGraphs();
    m_graph->ResizeBitmaps();
    m_graph->ClearGraphs();
}

// The curves of what is present, or the empty grids when nothing is.
void TFormMain::showGraphs()
{
    if (m_state.dataPresent || m_state.refPresent)
        redraw();
    else
        m_graph->CopyToScreen();
}

void TFormMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_graph && m_fft) {
        layOutGraphs();
        showGraphs();
    }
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
    applyDefaultSettings(SettingsRecords{});
    // An invalid file still holds the user's other settings: it is kept beside itself before
    // the defaults replace it, and if that fails it is not replaced now.
    QString backupPath;
    switch (BackUpUnusableSettingsFile(m_options.settingsPath, backupPath)) {
    case UnusableSettingsBackup::NoFile:
        saveDefaults();
        break;
    case UnusableSettingsBackup::Kept:
        m_status->ShowSettingsBackup(FileNameOf(backupPath));
        saveDefaults();
        break;
    case UnusableSettingsBackup::Failed:
        m_message->ShowSettingsSaveError();
        break;
    }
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

void TFormMain::showTitle()
{
    setWindowTitle(MainWindowTitle(m_state));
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
    // The units go back to the design texts with the numbers, so no "---" stands beside the
    // unit of a value that is gone.
    m_peakReadout.unit.clear();
    for (QLabel* label : {LabelRMS, LabelPeakVolt})
        label->setText(QStringLiteral("Vrms"));
    LabelRMS->adjustSize();
    LabelPeakVolt->adjustSize();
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

void TFormMain::MenuDispSettingClick()
{
    AnalysisSettings edited = m_state.settings;
    m_fftSetting->LoadForEdit(edited, m_state.autoSave, m_state.dialogCancelled);
    m_fftSetting->exec();
    activateWindow();
    if (m_state.dialogCancelled == 1)
        return;
    // A new sample count drops unsaved data; Cancel to the question keeps the data and the
    // settings as they were.
    if (DropsUnsavedData(m_state, edited) && !MayDiscardUnsavedData(m_state))
        return;

    const DisplaySettingsChange change = ApplyDisplaySettings(m_state, edited, *m_fft);
    showTitle();
    layOutGraphs();
    if (change.dataDropped) {
        // The dropped data's readouts, statistics and metrics go with it.
        emptyReadouts();
        m_status->ClearDetails();
        presentDataChanged();
    }
    if (!m_state.dataPresent && !m_state.refPresent) {
        m_graph->CopyToScreen(); // the empty grids of the new ranges
        return;
    }
    // The readouts read the decibel values of the new drawing, so they follow it.
    redraw();
    if (change.recomputed) {
        showPeakReadout();
        if (m_state.dataPresent)
            showRmsReadout();
    } else if (change.absoluteChanged && m_state.dataPresent) {
        // The line shown keeps its place; its level is read again on the new dB axis.
        if (m_graph->ShowBinReadout(m_graph->cursorBin(), m_peakReadout))
            showPeakTexts();
        showDecibelUnit();
    }
    m_run->ShowResolutionText();
}

void TFormMain::MenuHelpVersionClick()
{
    m_version->exec();
    activateWindow();
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    // While the unit is being set up its replies are awaited inside this very call chain;
    // the window closes as soon as that has ended.
    if (m_run && m_run->starting()) {
        m_closeAfterStart = true;
        event->ignore();
        return;
    }
    if (!m_creationFailed)
        FormCloseQuery();
    m_idleTimer.stop();
    event->accept();
}

void TFormMain::FormCloseQuery()
{
    // A running measurement is stopped before the settings are written. Closing is never
    // refused and never asks about unsaved data.
    if (m_state.measuring)
        m_run->Stop();
    saveDefaults();
}

} // namespace korvex
