// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TFormMain.h"
#include "app/TFormMetrics.h"
#include "app/WindowPlacement.h"

namespace korvex {
namespace {

constexpr int kGapBesideMainWindow = 8;

} // namespace

void TFormMain::MenuMeasureMetricsClick()
{
    if (!m_metricsWindow) {
        m_metricsWindow = new TFormMetrics(this);
        // First shown just right of the main window, where it hides none of the graphs, or
        // left of it when the screen ends there; always on the screen.
        MoveBeside(*m_metricsWindow, *this, kGapBesideMainWindow);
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
    showSpectrumData();
    presentDataToNoiseWindow();
}

} // namespace korvex
