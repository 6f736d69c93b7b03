// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/StatusDetails.h"

#include "app/measurement/Readouts.h"
#include "core/MeasureState.h"
#include "graphs/WaveScales.h"
#include "messages/TmyStatus.h"

namespace korvex {
namespace {

// Index of the status bar panel that both functions below write to.
constexpr int kDetailPanel = 2;

} // namespace

void ShowResolutionText(TMeasureState& state, TmyStatus& status)
{
    // The flag records that panel 2 holds the resolution text; ShowStatisticsText clears it, so it
    // always names the latest of the two texts.
    state.showingDeltaF = true;
    status.SetPanel(kDetailPanel, ResolutionText(state.dataPresent, state.data, state.adSettings,
                                                 state.settings));
}

void ShowStatisticsText(TMeasureState& state, TmyStatus& status)
{
    state.showingDeltaF = false;
    const CodeRange range = CodeRangeOf(state.data);
    // With volts chosen, the maximum, minimum and standard deviation are converted to microvolts;
    // otherwise the raw codes and the deviation go to the panel unchanged.
    if (state.settings.fSig_Volt) {
        status.ShowStatisticsVolts(CodeToMicrovolts(range.max), CodeToMicrovolts(range.min),
                                   CodeAmountToMicrovolts(static_cast<double>(state.codeStdDev)));
    } else {
        status.ShowStatisticsDigits(range.max, range.min, state.codeStdDev);
    }
}

} // namespace korvex
