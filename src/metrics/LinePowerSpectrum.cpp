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
    if (static_cast<int32_t>(m_window.size()) != count) {
        MakeBlackmanHarris7(count, m_window);
        m_windowSquares =
            std::inner_product(m_window.begin(), m_window.end(), m_window.begin(), 0.0);
        m_samples.resize(static_cast<size_t>(count));
        m_lines.resize(static_cast<size_t>(count / 2 + 1));
    }
    return true;
}

bool LinePowerSpectrum::compute(const float* volts, int32_t count)
{
    m_powers.clear();
    if (!prepare(count))
        return false;
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i)
        sum += static_cast<double>(volts[i]);
    const double mean = sum / static_cast<double>(count);
    for (int32_t i = 0; i < count; ++i)
        m_samples[static_cast<size_t>(i)] =
            (static_cast<double>(volts[i]) - mean) * m_window[static_cast<size_t>(i)];
    m_fft.transform(m_samples.data(), m_lines.data());

    const int32_t last = count / 2;
    m_powers.resize(static_cast<size_t>(last + 1));
    const double scale = 1.0 / (static_cast<double>(count) * m_windowSquares);
    for (int32_t k = 0; k <= last; ++k) {
        const double sides = k == 0 || k == last ? 1.0 : 2.0;
        m_powers[static_cast<size_t>(k)] =
            sides * std::norm(m_lines[static_cast<size_t>(k)]) * scale;
    }
    return true;
}

} // namespace korvex
