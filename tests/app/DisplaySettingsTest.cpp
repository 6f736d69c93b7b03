// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpectrumAnalysis.h"
#include "analysis/SpectrumStats.h"
#include "analysis/TmyFFT.h"
#include "app/measurement/DataSetOperations.h"
#include "app/measurement/DisplaySettingsChange.h"
#include "core/MeasureState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace korvex {
namespace {

// Every measurement set here has this many samples. A reference gets half as many, so the two sets
// differ in length and spectrum size.
constexpr int32_t kCount = 4096;

// A 1 kHz tone with an offset, taken at 31250 samples per second.
void fillTone(TMeasureData& set, int32_t count)
{
    // The count is set first, because spectrumOf and the analysis both read ad_dnum.
    set.ad_dnum = count;
    for (int32_t i = 0; i < count; ++i) {
        // At 31250 samples per second, one 1 kHz period spans 31.25 samples, so the tone falls
        // between bins.
        const double phase = 2.0 * 3.14159265358979 * 1000.0 * i / 31250.0;
        // The 40000 offset adds a DC level for the DC-removal option to act on. The amplitude of
        // 1,000,000 codes is truncated toward zero by the cast.
        set.codes[i] = kMidScaleCode + 40000 + static_cast<int32_t>(1'000'000.0 * std::sin(phase));
    }
}

std::vector<float> spectrumOf(const TMeasureData& set)
{
    // Only the first ad_dnum / 2 bins are compared, for example 2048 for kCount.
    return {set.spectrum, set.spectrum + set.ad_dnum / 2};
}

// A state holding an analysed measurement (and, when asked, a reference) under `settings`.
class AnalysedState
{
public:
    // state is declared before fft, so it is already constructed when fft receives state.settings.
    explicit AnalysedState(const AnalysisSettings& settings, bool withReference = false)
        : fft(state.settings)
    {
        // Settings are stored before any analysis, so both sets are analysed under the requested
        // options.
        state.settings = settings;
        fillTone(state.data, kCount);
        analyse(state.data);
        state.dataPresent = true;
        // RMS comes from the kCount / 2 spectrum bins, in the same way ApplyDisplaySettings must
        // redo it after a reanalysis.
        state.rmsVolts = SpectrumRms(state.data.spectrum, kCount / 2);
        if (withReference) {
            fillTone(state.ref, kCount / 2);
            analyse(state.ref);
            state.refPresent = true;
        }
    }

    void analyse(TMeasureData& set)
    {
        // Codes are converted to volts first, because the spectrum analysis works on the volts.
        ConvertToVolts(set, state.adSettings);
        RunSpectrumAnalysis(fft, state.settings, state.scratch(), set);
    }

    TMeasureState state;
    TmyFFT fft;
};

// Each case pairs a label, printed with any failing check, with the settings edit it applies.
struct OptionCase
{
    const char* what;
    std::function<void(AnalysisSettings&)> change;
};

TEST(ApplyDisplaySettings, AnAnalysisOptionChangeAnalysesBothSetsAgain)
{
    const OptionCase cases[] = {
        {"window", [](AnalysisSettings& s) { s.whichWindowFunc = 2; }},
        {"correction", [](AnalysisSettings& s) { s.fWinFuncAdjust = 1; }},
        {"DC removal", [](AnalysisSettings& s) { s.fDCCut_FFT = 0; }},
    };
    for (const OptionCase& c : cases) {
        // A fresh state for each case stops one case's edits from leaking into the next.
        AnalysedState present(AnalysisSettings{}, true);
        const std::vector<float> before = spectrumOf(present.state.data);
        AnalysisSettings edited = present.state.settings;
        c.change(edited);

        const DisplaySettingsChange change =
            ApplyDisplaySettings(present.state, edited, present.fft);
        EXPECT_TRUE(change.recomputed) << c.what;
        EXPECT_FALSE(change.dataDropped) << c.what;
        EXPECT_EQ(present.state.settings, edited) << c.what;
        // This shows the edit really changes the result, so the equality checks below prove a
        // reanalysis.
        EXPECT_NE(spectrumOf(present.state.data), before) << c.what;

        // The same as analysing the sets under the new settings from the start.
        AnalysedState fresh(edited, true);
        // Exact float equality holds only if the change runs the very same analysis as a fresh
        // start, on both the data and the reference.
        EXPECT_EQ(spectrumOf(present.state.data), spectrumOf(fresh.state.data)) << c.what;
        EXPECT_EQ(spectrumOf(present.state.ref), spectrumOf(fresh.state.ref)) << c.what;
        EXPECT_EQ(present.state.rmsVolts, fresh.state.rmsVolts) << c.what;
    }
}

TEST(ApplyDisplaySettings, DisplayOnlyChangesKeepTheSpectra)
{
    const OptionCase cases[] = {
        {"graph colour", [](AnalysisSettings& s) { s.PenColorGraph = 0x00FF00; }},
        {"grid colours",
         [](AnalysisSettings& s) {
             s.PenColorMainAxis = 0;
             s.PenColorSubAxis = 0x0000FF;
             s.PenColorRefGraph = 0xFF0000;
         }},
        {"frequency range",
         [](AnalysisSettings& s) {
             s.index_FreqS = 5;
             s.index_FreqE = 12;
         }},
        {"linear axis", [](AnalysisSettings& s) { s.fLogGraph = 0; }},
        {"dB range",
         [](AnalysisSettings& s) {
             s.index_dB_max = 0;
             s.index_dB_min = 20;
         }},
        {"relative dB", [](AnalysisSettings& s) { s.fAbsoGraph = 0; }},
        {"waveform options",
         [](AnalysisSettings& s) {
             s.fWaveGraph = 0;
             s.fSig_Volt = 1;
             s.fDCCut_SigGraph = 1;
         }},
    };
    for (const OptionCase& c : cases) {
        AnalysedState present(AnalysisSettings{}, true);
        // Marks that a new analysis would overwrite.
        present.state.data.spectrum[1] = -1.0f;
        present.state.ref.spectrum[1] = -1.0f;
        // An RMS of -1 can only survive if nothing recomputes it.
        present.state.rmsVolts = -1.0f;
        AnalysisSettings edited = present.state.settings;
        c.change(edited);

        const DisplaySettingsChange change =
            ApplyDisplaySettings(present.state, edited, present.fft);
        EXPECT_FALSE(change.recomputed) << c.what;
        // Only the relative-dB case sets fAbsoGraph to 0 from the default, so only that case
        // reports absoluteChanged.
        EXPECT_EQ(change.absoluteChanged, edited.fAbsoGraph == 0) << c.what;
        EXPECT_EQ(present.state.settings, edited) << c.what;
        EXPECT_EQ(present.state.data.spectrum[1], -1.0f) << c.what;
        EXPECT_EQ(present.state.ref.spectrum[1], -1.0f) << c.what;
        EXPECT_EQ(present.state.rmsVolts, -1.0f) << c.what;
        EXPECT_TRUE(present.state.dataPresent) << c.what;
    }
}

TEST(ApplyDisplaySettings, ACountChangeDropsOnlyUnsavedData)
{
    // These count settings differ from the defaults, which is what makes the change a count
    // change.
    AnalysisSettings fewer;
    fewer.DataCountSel = 2;
    fewer.DataCountMax = 4096;

    AnalysedState unsaved(AnalysisSettings{}, true);
    DisplaySettingsChange change = ApplyDisplaySettings(unsaved.state, fewer, unsaved.fft);
    EXPECT_TRUE(change.dataDropped);
    EXPECT_FALSE(unsaved.state.dataPresent);
    // Dropped data is no longer counted as saved.
    EXPECT_FALSE(unsaved.state.dataSaved);
    EXPECT_EQ(unsaved.state.data.ad_dnum, 0);
    EXPECT_TRUE(unsaved.state.refPresent); // a reference is read from a file
    EXPECT_EQ(unsaved.state.ref.ad_dnum, kCount / 2);
    EXPECT_EQ(unsaved.state.settings, fewer);

    AnalysedState saved(AnalysisSettings{});
    // Saved data survives the same count change without being dropped.
    saved.state.dataSaved = true;
    change = ApplyDisplaySettings(saved.state, fewer, saved.fft);
    EXPECT_FALSE(change.dataDropped);
    EXPECT_TRUE(saved.state.dataPresent);
    EXPECT_TRUE(saved.state.dataSaved);
    EXPECT_EQ(saved.state.data.ad_dnum, kCount);

    // The same count keeps unsaved data.
    AnalysedState same(AnalysisSettings{});
    // Changing only a colour keeps the count, so even unsaved data stays.
    AnalysisSettings colour = same.state.settings;
    colour.PenColorGraph = 0;
    EXPECT_FALSE(ApplyDisplaySettings(same.state, colour, same.fft).dataDropped);
    EXPECT_TRUE(same.state.dataPresent);
}

TEST(ApplyDisplaySettings, DroppedDataIsNotAnalysedAgain)
{
    AnalysedState unsaved(AnalysisSettings{});
    AnalysisSettings edited = unsaved.state.settings;
    edited.DataCountSel = 0;
    edited.DataCountMax = 1024;
    // An analysis option changes together with the count, yet the dropped data has nothing left to
    // analyse.
    edited.whichWindowFunc = 0;
    const DisplaySettingsChange change = ApplyDisplaySettings(unsaved.state, edited, unsaved.fft);
    EXPECT_TRUE(change.dataDropped);
    EXPECT_FALSE(change.recomputed);
}

} // namespace
} // namespace korvex
