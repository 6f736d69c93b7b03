// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/measurement/CommandView.h"
#include "app/measurement/LiveDataSet.h"
#include "app/measurement/MeasurementView.h"
#include "core/MeasureState.h"
#include "graphs/PeakReadout.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QProgressBar;
class QPushButton;

namespace korvex {

class DataFileCommands;
class FtDriver;
class MeasurementRun;
class PaintBox;
class SettingsFileCommands;
class StatusBar;
class TADC;
class TFormAmpSetting;
class TFormFFTSetting;
class TFormMetrics;
class TFormSpectrum;
class TFormRecording;
class TFormNoise;
class TFormVersion;
class TGraph_FFT;
class TmyFFT;
class AnalysisTablesWarmUp;
class TmyFile;
class TmyMessage;
class TmyStatus;
struct SettingsRecords;

struct MainWindowOptions
{
    // The default settings file, read at the first idle pass and written at close.
    QString settingsPath;
    // Called with each owned object's name before it is created; it may throw
    // std::bad_alloc to stand for an allocation failure.
    std::function<void(const QString& objectName)> beforeCreate;
};

// The main window: its controls, the objects it owns for the whole run and the measurement
// state. Controls are public, as the window's design lists them.
class TFormMain : public QMainWindow, private MeasurementView, private CommandView
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 812;
    static constexpr int kClientHeight = 474;
    // The outer frame around the client area that the graph layout works from.
    static constexpr int kFrameWidth = 8;
    static constexpr int kFrameHeight = 46;
    static constexpr int kDbLabelCount = 21;
    static constexpr int kFreqLabelCount = 17;

    // The driver (of the real unit or the emulated one) must outlive the window.
    TFormMain(FtDriver& driver, MainWindowOptions options, QWidget* parent = nullptr);
    ~TFormMain() override;

    // False when an owned object could not be created; the window has then closed.
    bool created() const { return !m_creationFailed; }

    TMeasureState& state() { return m_state; }
    const TMeasureState& state() const { return m_state; }

    // Outer size of the window as the graph layout counts it.
    int outerWidth() const;
    int outerHeight() const;

    // Brings the window to the front, for a second start of the program.
    void bringToFront();

    // The one place to call whenever the present data set changes (a measurement started or
    // ended, a data file was loaded, the data was cleared): brings the windows that show
    // figures of the present data, such as the signal-characteristics window, up to date.
    void presentDataChanged() override;

    // Opens a file as the menus do, without their dialog: a settings file (".prf" in any
    // case) as 設定 → 読込み, anything else as データ → 読込み, with the same messages, status
    // texts and title. A file given before the window has loaded its settings is opened
    // right after; while a measurement runs or another command is under way it is refused
    // without a word, as the menus are disabled then.
    void openFile(const QString& path);

    // Controls.
    QWidget* ClientArea = nullptr;
    PaintBox* PaintBox1 = nullptr; // spectrum
    PaintBox* PaintBox3 = nullptr; // waveform
    QLabel* LabelVoltmax = nullptr;
    QLabel* LabelVoltzero = nullptr;
    QLabel* LabelVoltmin = nullptr;
    QLabel* LabelVoltUnit = nullptr;
    QLabel* LabelTimeS = nullptr;
    QLabel* LabelTimeE = nullptr;
    QPushButton* MeasureStartBtn = nullptr;
    StatusBar* StatusBar1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* EditRMS = nullptr;
    QLabel* LabelRMS = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLineEdit* EditPeakVolt = nullptr;
    QLabel* LabelPeakVolt = nullptr;
    QLineEdit* EditPeakdB = nullptr;
    QLabel* LabelPeakdB = nullptr;
    QLineEdit* EditPeakHz = nullptr;
    QLabel* LabelPeakHz = nullptr;
    QPushButton* PeakBackBtn = nullptr;
    QPushButton* PeakFwdBtn = nullptr;
    // How far a running measurement is, when it will end and whether its input has clipped
    // (hidden while idle).
    QProgressBar* MeasureProgress = nullptr;
    QLabel* LabelMeasureEnd = nullptr;
    QLabel* LabelInputClipped = nullptr;

    // Menus and their items.
    QMenu* MenuFile = nullptr;
    QAction* MenuFileNew = nullptr;
    QAction* MenuFilePrintSetting = nullptr;
    QAction* MenuFilePrint = nullptr;
    QAction* MenuFileExit = nullptr;
    QMenu* MenuMeasure = nullptr;
    QAction* MenuMeasureStart = nullptr;
    QAction* MenuMeasureMetrics = nullptr;
    QAction* MenuMeasureSpectrum = nullptr;
    QAction* MenuMeasureRecording = nullptr;
    QAction* MenuMeasureNoise = nullptr;
    QMenu* MenuData = nullptr;
    QAction* MenuDataLoad = nullptr;
    QAction* MenuDataSave = nullptr;
    QAction* MenuTextSave = nullptr;
    QMenu* MenuSetting = nullptr;
    QAction* MenuDispSetting = nullptr;
    QAction* MenuADUnitSetting = nullptr;
    QAction* MenuOpenSettingFile = nullptr;
    QAction* MenuSaveSettingFile = nullptr;
    QMenu* MenuRef = nullptr;
    QAction* MenuRefLoadFile = nullptr;
    QAction* MenuRefClear = nullptr;
    QMenu* MenuHelp = nullptr;
    QAction* MenuHelpVersion = nullptr;

    // Axis labels created at run time, hidden until the graphs place them.
    std::array<QLabel*, kDbLabelCount> dbLabels{};
    std::array<QLabel*, kFreqLabelCount> freqLabels{};
    // The 17 frequency labels, the 21 dB labels, then the six waveform labels.
    std::array<QLabel*, kFreqLabelCount + kDbLabelCount + 6> graphLabels{};

public slots:
    void IdleHandler();
    void MeasureStartBtnClick();
    void MenuMeasureStartClick();
    void PeakFwdBtnClick();
    void PeakBackBtnClick();
    void StatusBar1Click();
    void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MenuFileNewClick();
    void MenuFileExitClick();
    void MenuFilePrintSettingClick();
    void MenuFilePrintClick();
    void MenuDataLoadClick();
    void MenuDataSaveClick();
    void MenuTextSaveClick();
    void MenuOpenSettingFileClick();
    void MenuSaveSettingFileClick();
    void MenuRefLoadFileClick();
    void MenuRefClearClick();
    void MenuADUnitSettingClick();
    void MenuMeasureMetricsClick();
    void MenuMeasureSpectrumClick();
    void MenuMeasureRecordingClick();
    void MenuMeasureNoiseClick();
    void MenuDispSettingClick();
    void MenuHelpVersionClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A data or settings file dropped on the window is opened as openFile() does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The noise window follows the present data while it is open, and a running recording
    // while one runs (TFormMainNoise.cpp).
    void presentDataToNoiseWindow();
    void followRecordingInNoiseWindow(bool recording);
    // Layout (TFormMainLayout.cpp).
    void buildControls();
    void buildMenus();

    // Owned objects, idle processing, settings and title (TFormMain.cpp).
    bool createOwnedObjects();
    bool createOwned(const QString& objectName, const std::function<void()>& create);
    void FormCloseQuery();
    void FormDestroy();
    void requestIdle();
    bool idleWorkPending() const;
    void firstIdlePass();
    void placeStatusBar();
    void layOutGraphs() override;
    void showGraphs();
    void loadDefaults();
    void applyDefaultSettings(const SettingsRecords& records);
    void saveDefaults();
    void showTitle() override;
    void setBusySetEnabled(bool enabled);
    void emptyReadouts() override;

    // The file commands (TFormMainFiles.cpp).
    bool mayOpenFile() const;
    void lockAll() override;
    void unlockAll() override;
    void focusWindow() override;
    void showEmptyGraphs() override;

    // The measurement run and the readouts (TFormMainMeasure.cpp).
    void startMeasurement();
    void pollMeasurement();
    void showPeakTexts();
    // One line up (direction 1) or down (-1); with Shift ten lines, with Ctrl to the next peak.
    void stepPeakReadout(int direction, Qt::KeyboardModifiers modifiers);
    static constexpr int32_t kLinesPerShiftStep = 10;
    void showRunningLook() override;
    void showIdleLook() override;
    void showEmptyResults() override;
    void showStarted() override;
    void showProgress(int32_t received, int32_t total) override;
    void showInputClipped() override;
    void redraw() override;
    void showPeakReadout() override;
    void showDecibelUnit();
    void showRmsReadout() override;

    // The long-recording window and its live data (TFormMainRecording.cpp).
    void recordingBusy(bool recording);
    void showLiveMetrics();
    void stopRecording();

    // Printing (TFormMainPrint.cpp).
    QPrinter& printer();
    // Hands the present data and the reference to the spectrum window when it is open
    // (TFormMainSpectrum.cpp); while a recording runs the window averages its samples instead.
    void showSpectrumData();
    void spectrumFollowsRecording(bool recording);
    bool recordingRuns();

    FtDriver& m_driver;
    MainWindowOptions m_options;
    TMeasureState m_state;
    TPeakReadout m_peakReadout;
    bool m_creationFailed = false;
    bool m_closeAfterStart = false; // the window was closed while the unit was being set up
    QTimer m_idleTimer;
    QElapsedTimer m_progressShown; // when the progress was last brought up to date

    // Owned objects in their creation order: the message catalogue, the axis labels (owned
    // by the window as its children), the status texts, the file handler, the analysis
    // engine, the unit and the graph drawer.
    std::unique_ptr<TmyMessage> m_message;
    std::unique_ptr<TmyStatus> m_status;
    std::unique_ptr<TmyFile> m_file;
    std::unique_ptr<TmyFFT> m_fft;
    // Builds the analysis tables of every data count once the settings are known.
    std::unique_ptr<AnalysisTablesWarmUp> m_tablesWarmUp;
    std::unique_ptr<TADC> m_adc;
    std::unique_ptr<TGraph_FFT> m_graph;
    std::unique_ptr<MeasurementRun> m_run;
    std::unique_ptr<DataFileCommands> m_dataFiles;
    std::unique_ptr<SettingsFileCommands> m_settingsFiles;
    bool m_locked = false; // a file command holds the controls
    QString m_fileToOpen;  // given before the first idle pass; opened at its end

    // The dialogs, created once with the window and kept for its life.
    TFormAmpSetting* m_ampSetting = nullptr;
    TFormFFTSetting* m_fftSetting = nullptr;
    TFormVersion* m_version = nullptr;
    TFormMetrics* m_metricsWindow = nullptr;     // created when first asked for
    TFormSpectrum* m_spectrumWindow = nullptr;   // created when first asked for
    TFormRecording* m_recordingWindow = nullptr; // created when first asked for
    // The latest data-set's worth of a running recording, for the metrics window.
    std::unique_ptr<LiveDataSet> m_liveData;
    std::vector<int32_t> m_liveCodes;
    std::vector<float> m_liveVolts;
    QTimer m_liveTimer;
    TFormNoise* m_noiseWindow = nullptr; // created when first asked for
    // The printer that page set-up and print share, created when first needed.
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace korvex
