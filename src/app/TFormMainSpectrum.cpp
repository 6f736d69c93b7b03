#include "app/TFormMain.h"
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
    showSpectrumData();
}

void TFormMain::showSpectrumData()
{
    // The spectrum is computed only while someone looks at it.
    if (!m_spectrumWindow || !m_spectrumWindow->isVisible())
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
