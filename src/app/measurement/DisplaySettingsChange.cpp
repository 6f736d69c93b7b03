// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/DisplaySettingsChange.h"

#include "analysis/SpectrumAnalysis.h"
#include "analysis/SpectrumStats.h"
#include "app/measurement/DataSetOperations.h"
#include "core/MeasureState.h"

namespace korvex {
namespace {

bool analysisOptionsDiffer(const AnalysisSettings& a, const AnalysisSettings& b)
{
    return a.fWinFuncAdjust != b.fWinFuncAdjust || a.fDCCut_FFT != b.fDCCut_FFT ||
           a.whichWindowFunc != b.whichWindowFunc;
}

} // namespace

bool DropsUnsavedData(const TMeasureState& state, const AnalysisSettings& edited)
{
    return edited.DataCountSel != state.settings.DataCountSel && state.dataPresent &&
           !state.dataSaved;
}

DisplaySettingsChange ApplyDisplaySettings(TMeasureState& state, const AnalysisSettings& edited,
                                           const TmyFFT& fft)
{
    DisplaySettingsChange change;
    // The drop is decided against the old settings, before state.settings takes `edited` below;
    // after that assignment the two sample counts would always compare equal.
    if (DropsUnsavedData(state, edited)) {
        state.dataPresent = false;
        state.dataSaved = false;
        state.data.ad_dnum = 0;
        change.dataDropped = true;
    }
    // Also compared before the assignment. Only the window's correction, DC removal and window
    // function change an analysed spectrum, so other edits skip the work below.
    const bool reanalyse = analysisOptionsDiffer(edited, state.settings);
    change.absoluteChanged = edited.fAbsoGraph != state.settings.fAbsoGraph;
    state.settings = edited;

    if (!reanalyse)
        return change;
    // Each set's codes are converted again under its own unit settings (adSettings for the
    // measurement, refAdSettings for the reference) before the analysis runs.
    if (state.dataPresent) {
        ConvertToVolts(state.data, state.adSettings);
        RunSpectrumAnalysis(fft, state.settings, state.scratch(), state.data);
        state.rmsVolts = SpectrumRms(state.data.spectrum, state.data.ad_dnum / 2);
        change.recomputed = true;
    }
    // The reference gets no RMS value: rmsVolts belongs to the measurement alone.
    if (state.refPresent) {
        ConvertToVolts(state.ref, state.refAdSettings);
        RunSpectrumAnalysis(fft, state.settings, state.scratch(), state.ref);
        change.recomputed = true;
    }
    return change;
}

} // namespace korvex
