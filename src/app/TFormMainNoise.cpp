// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TFormMain.h"
#include "app/TFormRecording.h"
#include "noise_window/TFormNoise.h"

namespace korvex {

void TFormMain::MenuMeasureNoiseClick()
{
    if (!m_noiseWindow) {
        m_noiseWindow = new TFormNoise(this);
        // First shown below the main window's title bar and to its right, inside the screen.
        m_noiseWindow->move(frameGeometry().topLeft() + QPoint(40, 40));
    }
    m_noiseWindow->show();
    m_noiseWindow->raise();
    presentDataToNoiseWindow();
    if (m_recordingWindow && m_recordingWindow->engine().recording())
        followRecordingInNoiseWindow(true);
}

void TFormMain::followRecordingInNoiseWindow(bool recording)
{
    if (!m_noiseWindow || !m_recordingWindow)
        return;
    SampleConsumer* live = &m_noiseWindow->LiveInput();
    // Registered afresh each time, so that it is never there twice; a recording already
    // running hands it begin() at once.
    m_recordingWindow->engine().removeConsumer(live);
    if (recording && m_noiseWindow->isVisible())
        m_recordingWindow->engine().addConsumer(live);
}

void TFormMain::presentDataToNoiseWindow()
{
    // Analysed only while someone looks at it.
    if (m_noiseWindow && m_noiseWindow->isVisible())
        m_noiseWindow->ShowDataSet(m_state.dataPresent ? &m_state.data : nullptr,
                                   m_state.adSettings.ch_sel);
}

} // namespace korvex
