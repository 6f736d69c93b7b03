// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace korvex {

// The four-parameter sine fit of IEEE Std 1057 (DC, the fundamental's two quadrature
// amplitudes and its frequency), extended to the fundamental's harmonics 2 .. 9: a
// Gauss-Newton least-squares fit in the time domain, with no window. Where the spectral
// lobes of the fundamental, its harmonics and DC overlap, the fit still tells them apart, as
// long as no two of them lie within one line (rate / n) of each other; a harmonic that does
// is left out of the model (see `separable`).
struct SineFitResult
{
    static constexpr int32_t kLastHarmonic = 9;

    bool converged = false;
    double cyclesPerSample = 0.0; // the fundamental's frequency over the rate
    double dc = 0.0;              // V
    // Index h - 1 for harmonic h (index 0 the fundamental): mean square (A²/2, V²) and phase
    // in radians of cos(2π·h·f·j + phase) at sample j = 0.
    std::array<double, kLastHarmonic> power{};
    std::array<double, kLastHarmonic> phase{};
    // False for a harmonic within a line of DC, half the rate, the fundamental or a harmonic
    // before it: the model leaves it out and its power is not known.
    std::array<bool, kLastHarmonic> separable{};
    double residualPower = 0.0; // V², the mean square of what the fit leaves
};

class SineFit
{
public:
    // Fits n samples starting from the frequency `cyclesPerSample` (within a fraction of a line
    // of the truth, as a spectrum gives it). Not converged when the frequency runs away from
    // the start by more than two lines or the equations are singular.
    SineFitResult fit(const double* volts, int32_t n, double cyclesPerSample);

private:
    bool solve(int32_t columns);
    void basisAt(int32_t j, double cyclesPerSample, double centre);

    std::vector<double> m_normal; // the normal equations, columns × (columns + 1)
    std::vector<double> m_row;
    std::vector<double> m_solution;
    std::array<bool, SineFitResult::kLastHarmonic> m_used{};
    int32_t m_harmonics = 0; // columns of harmonics in use
};

} // namespace korvex
