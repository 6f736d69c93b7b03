// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TFormMain.h"
#include "app/TFormMetrics.h"
#include "app/TFormRecording.h"
#include "app/measurement/DataFileCommands.h"
#include "app/measurement/LiveDataSet.h"
#include "app/measurement/MeasurementRun.h"

#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

namespace korvex {
namespace {

// The metrics window follows a running recording this often.
constexpr int kLiveMetricsIntervalMs = 1000;

} // namespace

void TFormMain::MenuMeasureRecordingClick()
{
    if (!m_adc)
        return;
    if (!m_recordingWindow) {
        m_recordingWindow = new TFormRecording(*m_adc, this);
        m_recordingWindow->unitSettings = [this] { return m_state.adSettingsEdit; };
        m_recordingWindow->unitFree = [this] { return !m_state.measuring && !m_run->starting(); };
        m_recordingWindow->busyChanged = [this](bool recording) { recordingBusy(recording); };
        m_recordingWindow->loadWindow = [this](const QString& path, double fromSeconds) {
            if (mayOpenFile())
                m_dataFiles->LoadRecordingFrom(QFileInfo(path).absoluteFilePath(), fromSeconds);
        };
        m_recordingWindow->move(frameGeometry().topRight() + QPoint(8, 40));
        m_liveTimer.setInterval(kLiveMetricsIntervalMs);
        connect(&m_liveTimer, &QTimer::timeout, this, &TFormMain::showLiveMetrics);
    }
    m_recordingWindow->show();
    m_recordingWindow->raise();
    m_recordingWindow->activateWindow();
}

// While a recording runs the unit is its own: the measurement commands are locked as during a
// measurement, and the analysis windows follow the data as it arrives. The 計測 menu stays open
// so that an analysis window can still be opened in the middle of a long recording.
void TFormMain::recordingBusy(bool recording)
{
    setBusySetEnabled(!recording);
    MenuMeasure->menuAction()->setEnabled(true);
    MenuMeasureStart->setEnabled(!recording);
    MeasureStartBtn->setEnabled(!recording);
    spectrumFollowsRecording(recording);
    followRecordingInNoiseWindow(recording);
    if (!recording) {
        m_liveTimer.stop();
        return;
    }
    const int32_t count = m_state.settings.DataCountMax;
    if (m_liveData)
        m_recordingWindow->engine().removeConsumer(m_liveData.get());
    m_liveData = std::make_unique<LiveDataSet>(count);
    m_liveCodes.assign(static_cast<size_t>(count), 0);
    m_liveVolts.assign(static_cast<size_t>(count), 0.0f);
    m_recordingWindow->engine().addConsumer(m_liveData.get());
    m_liveTimer.start();
}

void TFormMain::showLiveMetrics()
{
    if (!m_metricsWindow || !m_metricsWindow->isVisible() || !m_liveData)
        return;
    TMeasureData set;
    set.codes = m_liveCodes.data();
    set.volts = m_liveVolts.data();
    if (m_liveData->fill(set))
        m_metricsWindow->ShowDataSet(&set);
}

// The unit goes with the window: a recording still running is finished first, so its file is
// complete.
void TFormMain::stopRecording()
{
    if (m_recordingWindow)
        m_recordingWindow->StopRecording();
}

} // namespace korvex
