// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise/LineFit.h"

#include <algorithm>
#include <cmath>

namespace korvex {

void LineFit::addRun(double t0, double dt, const double* v, int32_t count)
{
    if (count <= 0)
        return;
    const double n = count;
    double sumV = 0.0;
    for (int32_t i = 0; i < count; ++i)
        sumV += v[i];
    const double meanV = sumV / n;
    // Sums are taken about the run's own means, so large offsets in time and volts cancel before
    // squaring.
    const double centre = (n - 1.0) / 2.0; // mean of the indices 0 .. n-1
    double sumIV = 0.0;
    double runVV = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        sumIV += (i - centre) * (v[i] - meanV);
        runVV += (v[i] - meanV) * (v[i] - meanV);
    }
    const double runMeanT = t0 + centre * dt;
    // The sum of (i - centre)² over 0 .. n-1 is n(n² - 1)/12: for n = 3, 1 + 0 + 1 = 2.
    const double runTT = dt * dt * n * (n * n - 1.0) / 12.0;
    const double runTV = dt * sumIV;

    const double total = static_cast<double>(m_count) + n;
    const double deltaT = runMeanT - m_meanT;
    const double deltaV = meanV - m_meanV;
    // The co-moments of both parts add, plus the means' difference weighted by count·n / total.
    // For the first run m_count is 0, so the weight is 0 and the means become the run's own.
    const double weight = static_cast<double>(m_count) * n / total;
    m_sumTT += runTT + deltaT * deltaT * weight;
    m_sumTV += runTV + deltaT * deltaV * weight;
    m_sumVV += runVV + deltaV * deltaV * weight;
    m_meanT += deltaT * n / total;
    m_meanV += deltaV * n / total;
    m_count += count;
}

std::optional<double> LineFit::slope() const
{
    if (m_count < 3 || !(m_sumTT > 0.0))
        return std::nullopt;
    const double s = m_sumTV / m_sumTT;
    return std::isfinite(s) ? std::optional<double>(s) : std::nullopt;
}

std::optional<double> LineFit::slopeStandardError() const
{
    if (m_count < 3 || !(m_sumTT > 0.0))
        return std::nullopt;
    // Rounding can drive the residual slightly negative, so it is clamped at zero; n - 2 degrees
    // of freedom remain after fitting two parameters.
    const double residual = std::max(0.0, m_sumVV - m_sumTV * m_sumTV / m_sumTT);
    const double error = std::sqrt(residual / static_cast<double>(m_count - 2) / m_sumTT);
    return std::isfinite(error) ? std::optional<double>(error) : std::nullopt;
}

} // namespace korvex
