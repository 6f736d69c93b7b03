// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/measurement/RecordingEngine.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvex {

class TADC;

// The long-recording window (計測 → 連続記録): the file to record to, a duration or until
// stopped, start and stop, and while it records the samples, elapsed time, expected end, file
// size, free disk space and runs. A window of a recording can be loaded as the present data
// from a chosen start. Not modal; the main window locks its measurement commands while a
// recording runs, through busyChanged.
class TFormRecording : public QWidget
{
    Q_OBJECT

public:
    TFormRecording(TADC& unit, QWidget* parent = nullptr);

    // Set by the main window: the unit settings to record with, whether the unit is free
    // (no measurement running), the lock of its commands, and the load of a window of a
    // recording as the present data (path, start in seconds).
    std::function<AdUnitSettings()> unitSettings;
    std::function<bool()> unitFree;
    std::function<void(bool recording)> busyChanged;
    std::function<void(const QString& path, double fromSeconds)> loadWindow;

    RecordingEngine& engine() { return m_engine; }
    // Ends a running recording and finishes its file, without a question.
    void StopRecording();

    QLineEdit* EditFile = nullptr;
    QPushButton* BrowseBtn = nullptr;
    QRadioButton* RadioDuration = nullptr;
    QDoubleSpinBox* SpinDuration = nullptr; // seconds
    QRadioButton* RadioUntilStopped = nullptr;
    QPushButton* StartBtn = nullptr;
    QLabel* LabelSamples = nullptr;
    QLabel* LabelElapsed = nullptr;
    QLabel* LabelExpectedEnd = nullptr;
    QLabel* LabelFileSize = nullptr;
    QLabel* LabelFreeSpace = nullptr;
    QLabel* LabelRuns = nullptr;
    QLabel* LabelClipped = nullptr;
    QLabel* LabelStatus = nullptr;
    QDoubleSpinBox* SpinLoadFrom = nullptr; // seconds from the recording's start
    QPushButton* LoadBtn = nullptr;

public slots:
    void StartBtnClick();
    void BrowseBtnClick();
    void LoadBtnClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool start();
    void poll();
    void showProgress();
    void ended();

    RecordingEngine m_engine;
    QTimer m_pollTimer;
    QElapsedTimer m_progressShown;
};

} // namespace korvex
