// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace korvex {

// One second-order section, y = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2) x, run in
// the transposed direct form II with its two state values.
struct BiquadSection
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;

    double step(double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

enum class FilterKind
{
    LowPass,
    HighPass,
};

// A digital Butterworth filter of even order as a cascade of second-order sections: the
// analogue prototype's poles at the pre-warped corner, mapped by the bilinear transform, each
// conjugate pair a section with its two zeros at z = -1 (low pass) or z = 1 (high pass) and
// unity gain where the filter passes (DC or half the rate).
class ButterworthFilter
{
public:
    ButterworthFilter() = default;
    ButterworthFilter(FilterKind kind, int order, double cornerHz, double sampleRateHz);

    // The state a constant input x has settled into (the output is x for a low pass and 0 for
    // a high pass), so a record that starts away from zero starts without a step.
    void settleAt(double x);
    double step(double x)
    {
        for (BiquadSection& s : m_sections)
            x = s.step(x);
        return x;
    }
    const std::vector<BiquadSection>& sections() const { return m_sections; }

private:
    FilterKind m_kind = FilterKind::LowPass;
    std::vector<BiquadSection> m_sections;
};

} // namespace korvex
