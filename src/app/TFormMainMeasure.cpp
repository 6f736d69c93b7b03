// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusBar.h"
#include "app/TFormMain.h"
#include "app/measurement/MeasurementRun.h"
#include "app/measurement/Readouts.h"
#include "graphs/PaintBox.h"
#include "graphs/TGraph_FFT.h"
#include "unit_link/RateTables.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace korvex {
namespace {

const QString kStartCaption = QStringLiteral("計測開始");
const QString kStopCaption = QStringLiteral("計測中止");
// Between polls that found too few records the window sleeps for about two polls' worth of
// records (then takes them in back-to-back polls), so the process wakes up half as often;
// at most this long, so the progress stays current at slow rates.
constexpr int kPollsPerWait = 2;
constexpr int kLongestPollWaitMs = 100;
// The progress bar and expected end are refreshed this often, not with every batch.
constexpr qint64 kProgressIntervalMs = 250;

// A number too long for its edit shows its leading digits, not its tail.
void setReadoutText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setCursorPosition(0);
}

} // namespace

void TFormMain::MeasureStartBtnClick()
{
    if (MeasureStartBtn->text() == kStartCaption) {
        startMeasurement();
        return;
    }
    // A click while the unit is being set up waits for the start to end: one unit
    // operation at a time.
    if (m_run->starting())
        return;
    if (m_state.measuring)
        m_run->UserStop();
}

void TFormMain::MenuMeasureStartClick()
{
    startMeasurement();
}

void TFormMain::startMeasurement()
{
    if (!m_adc || m_state.measuring || m_run->starting())
        return;
    if (m_run->Start())
        requestIdle();
    if (m_closeAfterStart)
        close();
}

void TFormMain::pollMeasurement()
{
    // Records that are already there are taken at once; when too few have arrived the next
    // poll waits for about the time they take to come.
    const MeasurementRun::PollResult result = m_run->Poll();
    if (result == MeasurementRun::PollResult::Ended)
        presentDataChanged();
    const int wait = result == MeasurementRun::PollResult::Waiting
                         ? std::min(kPollsPerWait * m_run->msPerPoll(), kLongestPollWaitMs)
                         : 0;
    m_idleTimer.setInterval(wait);
}

void TFormMain::PeakFwdBtnClick()
{
    stepPeakReadout(1, QGuiApplication::keyboardModifiers());
}

void TFormMain::PeakBackBtnClick()
{
    stepPeakReadout(-1, QGuiApplication::keyboardModifiers());
}

void TFormMain::stepPeakReadout(int direction, Qt::KeyboardModifiers modifiers)
{
    // The keys work only while the buttons do: not during a measurement or a file command.
    if (!m_state.dataPresent || !PeakFwdBtn->isEnabled())
        return;
    bool moved = false;
    if (modifiers & Qt::ControlModifier)
        moved = m_graph->StepToNextPeak(m_state.data, direction, m_peakReadout);
    else if (modifiers & Qt::ShiftModifier)
        moved = m_graph->StepPeakLines(m_state.data, direction * kLinesPerShiftStep, m_peakReadout);
    else if (direction > 0)
        moved = m_graph->StepPeakForward(m_state.data, m_peakReadout);
    else
        moved = m_graph->StepPeakBack(m_state.data, m_peakReadout);
    if (moved)
        showPeakTexts();
}

void TFormMain::PaintBox1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int)
{
    if (!m_state.dataPresent || m_state.data.ad_dnum == 0)
        return;
    const int32_t bin = m_graph->BinAtX(PaintBox1->width(), x);
    if (m_graph->ShowBinReadout(bin, m_peakReadout))
        showPeakTexts();
}

void TFormMain::StatusBar1Click()
{
    m_run->ToggleDetails();
}

void TFormMain::showPeakTexts()
{
    setReadoutText(EditPeakVolt, m_peakReadout.volt);
    setReadoutText(EditPeakdB, m_peakReadout.dB);
    setReadoutText(EditPeakHz, m_peakReadout.hz);
    LabelPeakVolt->setText(m_peakReadout.unit);
    LabelPeakVolt->adjustSize();
}

void TFormMain::showRunningLook()
{
    MeasureStartBtn->setText(kStopCaption);
    setBusySetEnabled(false);
}

void TFormMain::showIdleLook()
{
    MeasureStartBtn->setText(kStartCaption);
    setBusySetEnabled(true);
    MeasureProgress->hide();
    LabelMeasureEnd->hide();
    LabelInputClipped->hide();
}

void TFormMain::showEmptyResults()
{
    showEmptyGraphs();
    emptyReadouts();
}

void TFormMain::showStarted()
{
    presentDataChanged(); // the previous data is gone
    showTitle();
    showProgress(0, m_state.settings.DataCountMax);
    MeasureProgress->show();
    LabelMeasureEnd->show();
}

void TFormMain::showProgress(int32_t received, int32_t total)
{
    if (received > 0 && m_progressShown.isValid() &&
        m_progressShown.elapsed() < kProgressIntervalMs)
        return;
    m_progressShown.start();
    MeasureProgress->setMaximum(total);
    MeasureProgress->setValue(received);
    const double remainingMs =
        static_cast<double>(total - received) *
        static_cast<double>(RatePeriod(m_state.adSettings.spsSel, m_state.adSettings.sinc3));
    LabelMeasureEnd->setText(ExpectedEndText(QDateTime::currentDateTime(), remainingMs));
    LabelMeasureEnd->adjustSize();
}

void TFormMain::showInputClipped()
{
    LabelInputClipped->show();
}

void TFormMain::redraw()
{
    const bool withWave = m_state.settings.fWaveGraph != 0;
    if (m_state.dataPresent && m_state.refPresent) {
        m_graph->DrawSpectrumWithRef();
        if (withWave)
            m_graph->DrawWaveWithRef();
    } else if (m_state.dataPresent || m_state.refPresent) {
        const TMeasureData& source = m_state.dataPresent ? m_state.data : m_state.ref;
        m_graph->DrawSpectrum(source);
        if (withWave)
            m_graph->DrawWave(source);
    } else {
        return;
    }
    if (withWave) {
        m_graph->UpdateScales();
        m_graph->LayoutGraphs();
    }
}

void TFormMain::showPeakReadout()
{
    if (!m_state.dataPresent)
        return;
    m_graph->ShowLargestPeak(m_state.data, m_peakReadout);
    showPeakTexts();
    showDecibelUnit();
}

void TFormMain::showDecibelUnit()
{
    LabelPeakdB->setText(m_state.settings.fAbsoGraph ? QStringLiteral("dBV")
                                                     : QStringLiteral("dB"));
    LabelPeakdB->adjustSize();
}

void TFormMain::showRmsReadout()
{
    const ValueWithUnit readout = RmsReadout(m_state.rmsVolts);
    setReadoutText(EditRMS, readout.number);
    LabelRMS->setText(readout.unit);
    LabelRMS->adjustSize();
}

} // namespace korvex
