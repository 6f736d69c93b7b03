// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace korvex {

// A least-squares straight line through (t, v) pairs taken in evenly spaced runs, in bounded
// memory: each run's means and co-moments are computed about its own centre and merged into
// the totals (the pairwise update of Chan et al.), so hours of samples at 0.1 V keep their
// microvolts.
class LineFit
{
public:
    void clear() { *this = LineFit(); }
    // Samples v[0..count) at times t0, t0 + dt, ...
    void addRun(double t0, double dt, const double* v, int32_t count);

    int64_t count() const { return m_count; }
    // Volts per second; empty for fewer than three samples or no spread in time.
    std::optional<double> slope() const;
    // The slope's standard error from the scatter about the line, as for independent
    // samples (noise correlated over time makes the true uncertainty larger).
    std::optional<double> slopeStandardError() const;

private:
    int64_t m_count = 0;
    double m_meanT = 0.0;
    double m_meanV = 0.0;
    double m_sumTT = 0.0; // sum of (t - mean t)²
    double m_sumTV = 0.0; // sum of (t - mean t)(v - mean v)
    double m_sumVV = 0.0; // sum of (v - mean v)²
};

} // namespace korvex
