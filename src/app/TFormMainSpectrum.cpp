// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TFormMain.h"
#include "app/TFormRecording.h"
#include "app/measurement/RecordingEngine.h"
#include "recording/CodeArraySource.h"
#include "spectrum/TFormSpectrum.h"

#include <QScreen>

#include <algorithm>

namespace korvex {

void TFormMain::MenuMeasureSpectrumClick()
{
    if (!m_spectrumWindow) {
        m_spectrumWindow = new TFormSpectrum(this);
        // First shown just below the main window's top, to its right, inside the screen.
        m_spectrumWindow->move(frameGeometry().topRight() + QPoint(8, 40));
        if (const QScreen* screen = this->screen()) {
            const QRect room = screen->availableGeometry();
            QRect placed(m_spectrumWindow->pos(), m_spectrumWindow->size());
            placed.moveRight(std::min(placed.right(), room.right()));
            placed.moveBottom(std::min(placed.bottom(), room.bottom()));
            placed.moveTopLeft(
                QPoint(std::max(placed.left(), room.left()), std::max(placed.top(), room.top())));
            m_spectrumWindow->move(placed.topLeft());
        }
    }
    m_spectrumWindow->show();
    m_spectrumWindow->raise();
    if (recordingRuns())
        spectrumFollowsRecording(true);
    else
        showSpectrumData();
}

bool TFormMain::recordingRuns()
{
    return m_recordingWindow && m_recordingWindow->engine().recording();
}

// A running recording hands its blocks to the spectrum window as they arrive (on this thread,
// where the recording is polled); when it ends the window keeps the recording's average until
// the present data changes.
void TFormMain::spectrumFollowsRecording(bool recording)
{
    if (!m_spectrumWindow || !m_recordingWindow)
        return;
    RecordingEngine& engine = m_recordingWindow->engine();
    engine.removeConsumer(&m_spectrumWindow->LiveConsumer());
    if (recording && m_spectrumWindow->isVisible()) {
        m_spectrumWindow->BeginLive(QStringLiteral("連続記録 (実行中)"));
        engine.addConsumer(&m_spectrumWindow->LiveConsumer());
    } else {
        m_spectrumWindow->EndLive();
    }
}

void TFormMain::showSpectrumData()
{
    // The spectrum is computed only while someone looks at it, and not from the data set
    // while it follows a recording.
    if (!m_spectrumWindow || !m_spectrumWindow->isVisible() || recordingRuns())
        return;
    m_spectrumWindow->ShowReference(
        m_state.refPresent ? MakeDataSetSource(m_state.ref, m_state.refAdSettings.ch_sel)
                           : nullptr);
    if (m_state.dataPresent) {
        m_spectrumWindow->ShowSource(MakeDataSetSource(m_state.data, m_state.adSettings.ch_sel),
                                     QStringLiteral("メインウィンドウのデータ"));
    } else {
        m_spectrumWindow->ShowSource(nullptr, QString());
    }
}

} // namespace korvex
