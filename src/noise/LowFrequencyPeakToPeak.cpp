// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise/LowFrequencyPeakToPeak.h"

#include <algorithm>
#include <cmath>

namespace korvex {

// Every member is reset before the rate is checked, so after a rejected rate m_active stays false,
// add() ignores all input and peakToPeakV() stays empty.
bool LowFrequencyPeakToPeak::begin(double sampleRateHz)
{
    *this = LowFrequencyPeakToPeak();
    if (!std::isfinite(sampleRateHz) || sampleRateHz < kLowestRateHz)
        return false;
    m_active = true;
    m_highPass = ButterworthFilter(FilterKind::HighPass, kHighPassOrder, kHighPassHz, sampleRateHz);
    m_lowPass = ButterworthFilter(FilterKind::LowPass, kLowPassOrder, kLowPassHz, sampleRateHz);
    // At 1000 Hz both counts are 10000 samples, so one stretch needs 20000 samples before its
    // first window closes.
    m_settleSamples = std::llround(kSettleSeconds * sampleRateHz);
    m_windowSamples = std::llround(kWindowSeconds * sampleRateHz);
    return true;
}

void LowFrequencyPeakToPeak::add(const double* volts, int32_t count)
{
    if (!m_active)
        return;
    for (int32_t i = 0; i < count; ++i) {
        // This runs on the first sample after begin() or restart(). The high pass starts as if it
        // had long seen this voltage, the low pass starts at zero, and a partly filled window is
        // dropped.
        if (m_samplesInStretch == 0) {
            m_highPass.settleAt(volts[i]);
            m_lowPass.settleAt(0.0);
            m_inWindow = 0;
        }
        const double y = m_lowPass.step(m_highPass.step(volts[i]));
        if (++m_samplesInStretch <= m_settleSamples)
            continue;
        if (m_inWindow == 0) {
            m_low = y;
            m_high = y;
        } else {
            m_low = std::min(m_low, y);
            m_high = std::max(m_high, y);
        }
        // A full window folds its span into the running largest and then starts afresh, so windows
        // never overlap.
        if (++m_inWindow == m_windowSamples) {
            m_largest = std::max(m_largest, m_high - m_low);
            ++m_windows;
            m_inWindow = 0;
        }
    }
}

std::optional<double> LowFrequencyPeakToPeak::peakToPeakV() const
{
    if (m_windows == 0)
        return std::nullopt;
    return m_largest;
}

} // namespace korvex
