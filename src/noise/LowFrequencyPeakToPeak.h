// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "noise/ButterworthSections.h"

#include <cstdint>
#include <optional>

namespace korvex {

// The 0.1-10 Hz peak-to-peak noise of the datasheets: the volts band-limited by a 2-pole
// Butterworth high pass at 0.1 Hz and a 4-pole Butterworth low pass at 10 Hz, then the largest
// peak to peak of consecutive 10-second windows once the filters have settled. The filters
// start settled at the first sample of each contiguous stretch and are given another
// kSettleSeconds before any window counts; a stretch ended by a restart loses its unfinished
// window, and the next stretch settles afresh.
class LowFrequencyPeakToPeak
{
public:
    static constexpr double kHighPassHz = 0.1;
    static constexpr int kHighPassOrder = 2;
    static constexpr double kLowPassHz = 10.0;
    static constexpr int kLowPassOrder = 4;
    static constexpr double kWindowSeconds = 10.0;
    // The high pass's slowest mode decays as exp(-0.44 t / s): after 10 s a start-up error
    // is down to about 1 %.
    static constexpr double kSettleSeconds = 10.0;
    // Below this rate the 10 Hz low pass is too near half the rate to mean anything.
    static constexpr double kLowestRateHz = 40.0;

    // False for a rate the figure is not defined at; the analysis then stays empty.
    bool begin(double sampleRateHz);
    // A new contiguous stretch starts with the next sample.
    void restart() { m_samplesInStretch = 0; }
    void add(const double* volts, int32_t count);

    // Empty until one whole window has been seen.
    std::optional<double> peakToPeakV() const;
    int64_t windowCount() const { return m_windows; }
    bool rateAllows() const { return m_active; }

private:
    bool m_active = false;
    ButterworthFilter m_highPass;
    ButterworthFilter m_lowPass;
    int64_t m_settleSamples = 0;
    int64_t m_windowSamples = 0;
    int64_t m_samplesInStretch = 0;
    int64_t m_inWindow = 0;
    double m_low = 0.0;
    double m_high = 0.0;
    int64_t m_windows = 0;
    double m_largest = 0.0;
};

} // namespace korvex
