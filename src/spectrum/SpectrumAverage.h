// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spectrum/WelchSettings.h"

#include <cstdint>
#include <vector>

namespace korvex {

// Combines the power spectra of successive segments (|X[k]|² per line) as the averaging asks:
// the mean of all or of the last K, an exponential mean, a peak or a minimum hold. Memory is
// the spectrum itself, plus K spectra for the mean of the last K.
class SpectrumAverage
{
public:
    // Starts empty for spectra of `lines` lines; `segmentsPerSecond` turns the exponential
    // time constant into a weight per segment.
    void start(const AveragingSettings& settings, int32_t lines, double segmentsPerSecond);
    // Forgets every spectrum taken so far; the settings stay.
    void reset();

    void add(const double* power);

    // Segments that went into the present result (for the mean of the last K, at most K).
    int64_t count() const;
    // Segments taken since the start or the last reset.
    int64_t taken() const { return m_taken; }
    // The combined power per line; empty before the first segment.
    void result(std::vector<double>& power) const;

private:
    AveragingSettings m_settings;
    int32_t m_lines = 0;
    double m_weight = 1.0; // of a new segment in the exponential mean, once settled
    int64_t m_taken = 0;
    std::vector<double> m_combined; // sum, exponential mean, peak or minimum
    std::vector<double> m_recent;   // the last K spectra, one after the other
    int32_t m_nextRecent = 0;       // where the next of the last K goes
};

} // namespace korvex
