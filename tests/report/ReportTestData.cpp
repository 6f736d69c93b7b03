// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTestData.h"

#include "analysis/SpectrumAnalysis.h"
#include "app/measurement/DataSetOperations.h"

#include <cmath>

namespace korvex::test {

// state is declared before m_fft, so the settings exist when the FFT is built on them.
ReportScene::ReportScene() : m_fft(state.settings) {}

void ReportScene::fill(TMeasureData& set, int32_t count, double hz, double peakVolts)
{
    const AdUnitSettings unit; // 31250 samples per second
    set.ad_dnum = count;
    set.spsSel = unit.spsSel;
    set.sinc3 = unit.sinc3;
    // Full positive scale, 8388607 codes, stands for 2.5 V. Each sample is mid-scale plus the
    // rounded sine value.
    const double codesPerVolt = 8388607.0 / 2.5;
    for (int32_t i = 0; i < count; ++i) {
        const double phase = 2.0 * M_PI * hz * i / 31250.0;
        set.codes[i] = kMidScaleCode + static_cast<int32_t>(
                                           std::lround(peakVolts * codesPerVolt * std::sin(phase)));
    }
    // Volts are made before the spectrum because the analysis runs on the set's volts.
    ConvertToVolts(set, unit);
    RunSpectrumAnalysis(m_fft, state.settings, state.scratch(), set);
}

void ReportScene::measure(int32_t count, double hz, double peakVolts)
{
    fill(state.data, count, hz, peakVolts);
    state.dataPresent = true;
    // A fixed start time and file name, so the line tests can expect exact text.
    state.autoSave.StartDateTime = QStringLiteral("2026/12/13 9:05:07");
    state.autoSave.DataFileName = QStringLiteral("/data/計測/run1.DTA");
}

void ReportScene::addReference(int32_t count, double hz, double peakVolts)
{
    fill(state.ref, count, hz, peakVolts);
    state.refPresent = true;
}

} // namespace korvex::test
