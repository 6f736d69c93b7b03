// SPDX-License-Identifier: GPL-3.0-or-later
// Peak search, harmonic positions and tone readings for the markers.
#include "SpectrumTestSignals.h"

#include "spectrum/SpectrumMarkers.h"
#include "spectrum/SpectrumUnits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvex {
namespace {

TEST(SpectrumMarkers, NextPeakSkipsWigglesWithinTheNeighbourhood)
{
    //                              0    1    2    3    4    5    6    7    8    9
    const std::vector<double> v = {9.0, 1.0, 5.0, 4.0, 4.5, 1.0, 1.0, 7.0, 7.0, 2.0};
    constexpr double kAny = 1.0; // no excursion asked for
    EXPECT_EQ(NextPeak(v, 0, +1, 1, kAny), 2);
    EXPECT_EQ(NextPeak(v, 2, +1, 1, kAny), 4); // 4.5 is a peak within one line
    EXPECT_EQ(NextPeak(v, 2, +1, 2, kAny), 7); // but not within two; of equal lines the lower
    EXPECT_EQ(NextPeak(v, 7, +1, 2, kAny), -1);
    EXPECT_EQ(NextPeak(v, 9, -1, 2, kAny), 7);
    EXPECT_EQ(NextPeak(v, 2, -1, 1, kAny), -1); // DC is never a peak
    // The median of lines 1-9 is 4: 4.5 stands too little above it, 7 enough.
    EXPECT_EQ(NextPeak(v, 2, +1, 1, 1.5), 7);
    EXPECT_EQ(NextPeak(v, 9, -1, 1, 1.5), 7);
    EXPECT_EQ(NextPeak(v, 7, -1, 1, 1.5), -1);
    EXPECT_EQ(NextPeak(v, 7, -1, 1, 1.2), 2);
    EXPECT_EQ(HighestLine(v, 0, 9), 7);
    EXPECT_EQ(HighestLine(v, 3, 5), 4);
    EXPECT_EQ(HighestLine(v, 5, 3), -1);
}

TEST(SpectrumMarkers, HarmonicsFoldBackBelowNyquist)
{
    constexpr double fs = 1000.0;
    EXPECT_DOUBLE_EQ(FoldedFrequency(120.0, 2, fs), 240.0);
    EXPECT_DOUBLE_EQ(FoldedFrequency(120.0, 5, fs), 400.0); // 600 Hz folds to 400 Hz
    EXPECT_DOUBLE_EQ(FoldedFrequency(120.0, 9, fs), 80.0);  // 1080 Hz aliases to 80 Hz
    EXPECT_DOUBLE_EQ(FoldedFrequency(250.0, 2, fs), 500.0); // Nyquist itself
    EXPECT_DOUBLE_EQ(FoldedFrequency(250.0, 4, fs), 0.0);
}

// A tone's RMS from its main lobe is right wherever the tone falls between lines, with every
// window; the highest line alone reads lower by the scalloping loss.
TEST(SpectrumMarkers, ToneRmsFromTheMainLobe)
{
    constexpr int32_t n = 4096;
    for (SpectralWindow window : kSpectralWindows) {
        if (window == SpectralWindow::Rectangle)
            continue; // its lobe leaks far beyond one line for tones between lines
        SCOPED_TRACE(SpectralWindowKey(window));
        WelchSettings settings;
        settings.segmentLength = n;
        settings.window = window;
        for (double line : {700.0, 700.25, 700.5}) {
            const AveragedSpectrum spectrum =
                test::WelchOf(test::Sine(2 * n, 0.5, line / n), 31250.0, settings);
            const int32_t peak = NearestLine(spectrum, line * spectrum.lineWidthHz);
            const double rms = ToneRms(spectrum, peak, MainLobeHalfWidth(window));
            EXPECT_NEAR(20.0 * std::log10(rms / (0.5 / std::sqrt(2.0))), 0.0, 0.01) << line;
        }
    }
}

} // namespace
} // namespace korvex
