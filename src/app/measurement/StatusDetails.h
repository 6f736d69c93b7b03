// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvex {

class TMeasureState;
class TmyStatus;

// Status panel 2 after an analysis or a load: frequency step, dB mode and window of the
// present data (empty without data). Notes that the panel shows it.
void ShowResolutionText(TMeasureState& state, TmyStatus& status);

// Status panel 2: code statistics of the present data, in digits or volts.
void ShowStatisticsText(TMeasureState& state, TmyStatus& status);

} // namespace korvex
