// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TFormMain.h"
#include "app/TFormMetrics.h"

namespace korvex {

void TFormMain::MenuMeasureMetricsClick()
{
    if (!m_metricsWindow) {
        m_metricsWindow = new TFormMetrics(this);
        // First shown just right of the main window, where it hides none of the graphs.
        m_metricsWindow->move(frameGeometry().topRight() + QPoint(8, 0));
    }
    m_metricsWindow->show();
    m_metricsWindow->raise();
    presentDataChanged();
}

void TFormMain::presentDataChanged()
{
    // The metrics are computed only while someone looks at them.
    if (m_metricsWindow && m_metricsWindow->isVisible())
        m_metricsWindow->ShowDataSet(m_state.dataPresent ? &m_state.data : nullptr);
}

} // namespace korvex
