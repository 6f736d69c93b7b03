// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AnalysisSettingsRecord.h"

namespace korvex {

// Two settings are equal only when every field listed here matches, including the pen colours and
// the data-count fields. A field added to AnalysisSettings counts in the comparison only once it
// is added to this list.
bool AnalysisSettings::operator==(const AnalysisSettings& o) const
{
    return fWaveGraph == o.fWaveGraph && fSig_Volt == o.fSig_Volt &&
           fWinFuncAdjust == o.fWinFuncAdjust && fDCCut_FFT == o.fDCCut_FFT &&
           fDCCut_SigGraph == o.fDCCut_SigGraph && fLogGraph == o.fLogGraph &&
           fAbsoGraph == o.fAbsoGraph && index_FreqS == o.index_FreqS &&
           index_FreqE == o.index_FreqE && index_dB_max == o.index_dB_max &&
           index_dB_min == o.index_dB_min && whichWindowFunc == o.whichWindowFunc &&
           PenColorGraph == o.PenColorGraph && PenColorMainAxis == o.PenColorMainAxis &&
           PenColorSubAxis == o.PenColorSubAxis && PenColorRefGraph == o.PenColorRefGraph &&
           DataCountSel == o.DataCountSel && DataCountMax == o.DataCountMax;
}

} // namespace korvex
