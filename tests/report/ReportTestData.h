// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/TmyFFT.h"
#include "core/MeasureState.h"
#include "graphs/PeakReadoutText.h"
#include "report/ReportInput.h"

#include <cstdint>

namespace korvex::test {

// A main state holding a measured tone, and on request a reference, as a measurement or a
// data load leaves them: volts, spectrum and readout ready for a report.
class ReportScene
{
public:
    ReportScene();

    // `count` samples of a sine of `hz` and `peakVolts` at 31250 samples per second.
    void measure(int32_t count, double hz, double peakVolts);
    void addReference(int32_t count, double hz, double peakVolts);

    ReportInput input() const
    {
        return ReportInputOf(state, LargestPeakReadout(state.data, state.settings));
    }

    TMeasureState state;

private:
    void fill(TMeasureData& set, int32_t count, double hz, double peakVolts);

    TmyFFT m_fft;
};

} // namespace korvex::test
