// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/MeasurementRun.h"

#include "analysis/SpectrumAnalysis.h"
#include "analysis/SpectrumStats.h"
#include "app/measurement/DataSetOperations.h"
#include "app/measurement/MeasurementView.h"
#include "app/measurement/StatusDetails.h"
#include "core/MeasureState.h"
#include "core/TextFunctions.h"
#include "files/FileIdentities.h"
#include "files/TmyFile.h"
#include "files/WriteFailure.h"
#include "messages/TmyMessage.h"
#include "messages/TmyStatus.h"
#include "unit_link/TADC.h"

#include <cmath>
#include <cstring>

namespace korvex {

MeasurementRun::MeasurementRun(TMeasureState& state, TADC& unit, const TmyFFT& fft,
                               const TmyFile& files, const TmyMessage& messages, TmyStatus& status,
                               MeasurementView& view)
    : m_state(state), m_unit(unit), m_fft(fft), m_files(files), m_messages(messages),
      m_status(status), m_view(view)
{
}

bool MeasurementRun::Start()
{
    if (m_state.measuring || m_starting)
        return false;
    m_starting = true;
    m_view.showRunningLook();
    m_status.ClearDetails();
    m_state.adSettings = m_state.adSettingsEdit;

    m_state.unitReady = configureUnit();
    if (!m_state.unitReady) {
        m_view.showIdleLook();
        m_starting = false;
        return false;
    }

    m_state.receivedCount = 0;
    // The samples now arriving overwrite the previous data set: it is gone, and the graphs'
    // scales (the time axis above all) are those of the new measurement.
    m_state.dataPresent = false;
    m_state.data.ad_dnum = 0;
    m_view.showEmptyResults();
    const bool started =
        m_unit.StartSampling(m_state.adSettings.ch_sel, m_state.settings.DataCountMax);
    m_starting = false;
    if (!started) {
        m_unit.StopSampling();
        m_unit.CloseUnit();
        m_state.unitReady = false;
        m_status.ShowUnitCommandError();
        m_messages.ShowCommandSendError();
        m_view.showIdleLook();
        return false;
    }
    m_state.measuring = true;
    m_clipShown = false;
    // The unit takes its time over the samples; meanwhile the analysis is made ready, so that
    // the finished measurement only computes.
    PrepareSpectrumAnalysis(m_fft, m_state.settings, m_state.scratch(), m_state.data,
                            m_state.settings.DataCountMax);
    m_state.dataPresent = false;
    m_state.dataSaved = false;
    m_state.dataFileOfData.clear();
    m_state.autoSave.StartDateTime = CurrentDateTimeText();
    m_state.autoSave.StartDateTimeBytes.clear();
    m_status.ShowMeasuring();
    m_status.ShowStartPending();
    m_view.showStarted();
    return true;
}

bool MeasurementRun::configureUnit()
{
    if (!m_unit.OpenUnit()) {
        m_unit.CloseUnit();
        m_messages.ShowDeviceNotFound();
        m_status.ShowUnitNotFound();
        return false;
    }
    if (!m_unit.CheckUnit()) {
        m_unit.CloseUnit();
        m_messages.ShowDeviceNoResponse();
        m_status.ShowUnitNoResponse();
        return false;
    }
    // A unit that fails here answered the check, so it is there: nothing is shown and the
    // link stays open for the next attempt.
    const AdUnitSettings& unit = m_state.adSettings;
    const bool filterSet = unit.sinc3 ? m_unit.SetFilterSinc3() : m_unit.SetFilterSinc5();
    if (!filterSet || !m_unit.SetRate(unit.spsSel))
        return false;
    const QString rateName = TADC::RateName(unit.spsSel, unit.sinc3);
    TADC::ReplyText model = {};
    TADC::ReplyText version = {};
    if (!m_unit.QueryUnitName(model) || QString::fromLatin1(model) != TADC::UnitName() ||
        !m_unit.QueryVersion(version))
        return false;
    m_status.ShowUnitInfo(QString::fromLatin1(model), QString::fromLatin1(version), rateName);
    return true;
}

MeasurementRun::PollResult MeasurementRun::Poll()
{
    if (!m_state.measuring)
        return PollResult::NotMeasuring;
    const int32_t records = RecordsPerPoll(m_state.adSettings.spsSel);
    const int32_t target = m_state.settings.DataCountMax;
    if (m_state.receivedCount >= target)
        return PollResult::Waiting;

    int32_t count = 0;
    if (!m_unit.ReadSamples(m_state.data.codes + m_state.receivedCount, count, records)) {
        EndWithReadError();
        return PollResult::Ended;
    }
    if (count == 0)
        return PollResult::Waiting;

    if (!m_clipShown && HasClippedCode(m_state.data.codes + m_state.receivedCount, count)) {
        m_clipShown = true;
        m_view.showInputClipped();
    }
    m_state.receivedCount += count;
    if (m_state.receivedCount < target) {
        m_status.ShowSampleReadout(m_state.receivedCount,
                                   m_state.data.codes[m_state.receivedCount - 1]);
        m_view.showProgress(m_state.receivedCount, target);
        return PollResult::Progress;
    }
    finish();
    return PollResult::Ended;
}

void MeasurementRun::EndWithReadError()
{
    if (!m_state.measuring)
        return;
    m_unit.StopSampling();
    m_status.ClearMeasureState();
    m_status.ShowMeasureError();
    m_state.measuring = false;
    m_state.data.ad_dnum = 0;
    m_view.showIdleLook();
}

void MeasurementRun::finish()
{
    Stop();
    TMeasureData& data = m_state.data;
    m_state.dataPresent = true;
    m_state.dataSaved = false;
    m_state.measuring = false;
    data.ad_dnum = m_state.settings.DataCountMax;
    data.spsSel = m_state.adSettings.spsSel;
    data.sinc3 = m_state.adSettings.sinc3;

    // Every poll looked at its new codes until one was clipped: the flag says whether any is.
    if (m_clipShown) {
        m_unit.StopSampling();
        m_state.measuring = false;
        m_state.dataPresent = false;
        data.ad_dnum = 0;
        m_view.showIdleLook();
        m_status.ClearMeasureState();
        m_status.ShowInputLevelError();
        m_messages.ShowInputLevelWarning();
        return;
    }

    m_state.codeStdDev = ConvertToVoltsWithDeviation(data, m_state.adSettings, m_state.meanCode);
    // The conversion's mean of the volts is the analysis pass's mean: the same double sum in
    // sample order, divided by the same count.
    RunSpectrumAnalysisWithMean(m_fft, m_state.settings, m_state.scratch(), data, data.voltMean);
    m_view.redraw();
    m_view.showPeakReadout();
    m_state.rmsVolts = SpectrumRms(data.spectrum, data.ad_dnum / 2);
    m_view.showRmsReadout();
    automaticSave();
    m_view.showTitle();
    ShowResolutionText();
    m_status.ShowMeasureFinished();
    ShowStatisticsText();
    m_view.showIdleLook();
}

void MeasurementRun::automaticSave()
{
    AutoSaveSettings& autoSave = m_state.autoSave;
    if (!autoSave.fSaveDataFile || autoSave.DataFileName.isEmpty())
        return;
    m_state.adSettings.sinc3 = m_state.data.sinc3;
    // Declining to replace an existing file writes nothing: the data is not saved, and the
    // new-file command will ask before discarding it.
    bool declined = false;
    const bool written =
        m_files.SaveDataFile(QString::fromLatin1(kDataFileIdentity), m_state.adSettings,
                             m_state.data, m_state.settings, autoSave, &declined);
    m_state.dataSaved = written && !declined;
    if (m_state.dataSaved)
        m_state.dataFileOfData = autoSave.DataFileName;
    else if (!written)
        m_messages.ShowDataSaveError(autoSave.DataFileName,
                                     WriteFailureReason(autoSave.DataFileName));
}

void MeasurementRun::Stop()
{
    if (!m_unit.StopSampling()) {
        m_unit.CloseUnit();
        m_state.unitReady = false;
    }
    m_state.measuring = false;
    m_view.showIdleLook();
}

void MeasurementRun::UserStop()
{
    Stop();
    m_status.ShowMeasureStopped();
}

void MeasurementRun::ShowResolutionText()
{
    korvex::ShowResolutionText(m_state, m_status);
}

void MeasurementRun::ShowStatisticsText()
{
    korvex::ShowStatisticsText(m_state, m_status);
}

void MeasurementRun::ToggleDetails()
{
    // Without data (before the first measurement, after a stopped or failed one) there are no
    // statistics to show, and the codes in the buffer belong to no data set.
    if (!m_state.dataPresent)
        return;
    if (m_state.showingDeltaF)
        ShowStatisticsText();
    else
        ShowResolutionText();
}

int32_t MeasurementRun::msPerPoll() const
{
    const float period = TADC::RatePeriod(m_state.adSettings.spsSel, m_state.adSettings.sinc3);
    const float records = static_cast<float>(RecordsPerPoll(m_state.adSettings.spsSel));
    return std::max<int32_t>(1, static_cast<int32_t>(std::ceil(period * records)));
}

} // namespace korvex
