// SPDX-License-Identifier: GPL-3.0-or-later
#include "spectrum/SpectrumAverage.h"

#include <algorithm>
#include <cmath>

namespace korvex {

void SpectrumAverage::start(const AveragingSettings& settings, int32_t lines,
                            double segmentsPerSecond)
{
    m_settings = settings;
    m_lines = lines;
    // A segment every 1/segmentsPerSecond seconds: after τ seconds a step has settled to
    // 1 - 1/e, as an RC filter of time constant τ would.
    m_weight = 1.0;
    if (settings.mode == AveragingMode::Exponential && segmentsPerSecond > 0.0)
        m_weight = -std::expm1(-1.0 / (segmentsPerSecond * settings.timeConstantSeconds));
    m_recent.clear();
    m_recent.shrink_to_fit();
    reset();
}

void SpectrumAverage::reset()
{
    m_taken = 0;
    m_nextRecent = 0;
    m_combined.assign(static_cast<size_t>(m_lines), 0.0);
    if (m_settings.mode == AveragingMode::LinearLast)
        m_recent.assign(static_cast<size_t>(m_lines) * static_cast<size_t>(m_settings.lastCount),
                        0.0);
}

void SpectrumAverage::add(const double* power)
{
    const size_t lines = static_cast<size_t>(m_lines);
    double* combined = m_combined.data();
    switch (m_settings.mode) {
    case AveragingMode::Linear:
        for (size_t k = 0; k < lines; ++k)
            combined[k] += power[k];
        break;
    case AveragingMode::LinearLast:
        std::copy(power, power + lines,
                  m_recent.begin() + static_cast<std::ptrdiff_t>(m_nextRecent * lines));
        m_nextRecent = (m_nextRecent + 1) % m_settings.lastCount;
        break;
    case AveragingMode::Exponential: {
        // Until the weight of a plain mean falls below the settled weight, the first segments
        // are averaged plainly: the start is not biased towards the first segment or zero.
        const double weight = std::max(m_weight, 1.0 / static_cast<double>(m_taken + 1));
        for (size_t k = 0; k < lines; ++k)
            combined[k] += weight * (power[k] - combined[k]);
        break;
    }
    case AveragingMode::PeakHold:
        for (size_t k = 0; k < lines; ++k)
            combined[k] = m_taken == 0 ? power[k] : std::max(combined[k], power[k]);
        break;
    case AveragingMode::MinHold:
        for (size_t k = 0; k < lines; ++k)
            combined[k] = m_taken == 0 ? power[k] : std::min(combined[k], power[k]);
        break;
    }
    ++m_taken;
}

int64_t SpectrumAverage::count() const
{
    if (m_settings.mode == AveragingMode::LinearLast)
        return std::min<int64_t>(m_taken, m_settings.lastCount);
    return m_taken;
}

void SpectrumAverage::result(std::vector<double>& power) const
{
    power.clear();
    if (m_taken == 0)
        return;
    const size_t lines = static_cast<size_t>(m_lines);
    switch (m_settings.mode) {
    case AveragingMode::Linear:
        power.resize(lines);
        for (size_t k = 0; k < lines; ++k)
            power[k] = m_combined[k] / static_cast<double>(m_taken);
        return;
    case AveragingMode::LinearLast: {
        // Summed afresh from the kept spectra: a running sum with subtractions would drift.
        const int64_t held = count();
        power.assign(lines, 0.0);
        for (int64_t s = 0; s < held; ++s) {
            const double* spectrum = m_recent.data() + static_cast<size_t>(s) * lines;
            for (size_t k = 0; k < lines; ++k)
                power[k] += spectrum[k];
        }
        for (double& value : power)
            value /= static_cast<double>(held);
        return;
    }
    case AveragingMode::Exponential:
    case AveragingMode::PeakHold:
    case AveragingMode::MinHold:
        power = m_combined;
        return;
    }
}

} // namespace korvex
