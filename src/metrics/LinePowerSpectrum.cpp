// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/LinePowerSpectrum.h"

#include "metrics/BlackmanHarris7.h"

#include <cmath>
#include <numeric>

namespace korvex {

bool LinePowerSpectrum::prepare(int32_t count)
{
    if (count < kSmallestCount || !m_fft.prepare(count))
        return false;
    // The window and its two sums are rebuilt only when the count changes, so records of one
    // length build them once.
    if (static_cast<int32_t>(m_window.size()) != count) {
        MakeBlackmanHarris7(count, m_window);
        m_windowSum = std::accumulate(m_window.begin(), m_window.end(), 0.0);
        m_windowSquares =
            std::inner_product(m_window.begin(), m_window.end(), m_window.begin(), 0.0);
    }
    return true;
}

bool LinePowerSpectrum::compute(const double* volts, int32_t count)
{
    // Emptied first, so every false return below leaves no powers from an earlier record behind.
    m_powers.clear();
    if (!prepare(count))
        return false;
    double weighted = 0.0;
    for (int32_t i = 0; i < count; ++i)
        weighted += m_window[static_cast<size_t>(i)] * volts[i];
    // A constant 1 V record gives weighted = sum w, so m_dc = 1 and every windowed sample below
    // becomes 0.
    m_dc = weighted / m_windowSum;
    double* samples = m_fft.samples();
    for (int32_t i = 0; i < count; ++i)
        samples[i] = (volts[i] - m_dc) * m_window[static_cast<size_t>(i)];
    const std::complex<double>* lines = m_fft.transform();

    const int32_t last = count / 2;
    m_powers.resize(static_cast<size_t>(last + 1));
    // n undoes the unnormalised transform's growth, and sum w² undoes the window's loss of energy.
    const double scale = 1.0 / (static_cast<double>(count) * m_windowSquares);
    for (int32_t k = 0; k <= last; ++k) {
        // DC and n/2 have no mirror line; every other line also stands for its negative frequency,
        // so it counts twice.
        const double sides = k == 0 || k == last ? 1.0 : 2.0;
        m_powers[static_cast<size_t>(k)] = sides * std::norm(lines[k]) * scale;
    }
    return true;
}

} // namespace korvex
