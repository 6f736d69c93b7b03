// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise/ButterworthSections.h"

#include <cmath>
#include <complex>

namespace korvex {

ButterworthFilter::ButterworthFilter(FilterKind kind, int order, double cornerHz,
                                     double sampleRateHz)
    : m_kind(kind)
{
    const double pi = std::acos(-1.0);
    const double twiceRate = 2.0 * sampleRateHz;
    // The bilinear transform bends the frequency axis; the corner is pre-warped so that it
    // falls exactly where asked.
    const double warped = twiceRate * std::tan(pi * cornerHz / sampleRateHz);
    for (int k = 0; k < order / 2; ++k) {
        // The prototype's poles in the upper left half plane; each stands for its conjugate.
        const double angle = pi * (2.0 * k + order + 1.0) / (2.0 * order);
        const std::complex<double> prototype = std::polar(1.0, angle);
        const std::complex<double> analogue =
            kind == FilterKind::LowPass ? warped * prototype : warped / prototype;
        const std::complex<double> pole = (twiceRate + analogue) / (twiceRate - analogue);
        BiquadSection s;
        s.a1 = -2.0 * pole.real();
        s.a2 = std::norm(pole);
        if (kind == FilterKind::LowPass) {
            const double gain = (1.0 + s.a1 + s.a2) / 4.0; // unity at z = 1
            s.b0 = gain;
            s.b1 = 2.0 * gain;
            s.b2 = gain;
        } else {
            const double gain = (1.0 - s.a1 + s.a2) / 4.0; // unity at z = -1
            s.b0 = gain;
            s.b1 = -2.0 * gain;
            s.b2 = gain;
        }
        m_sections.push_back(s);
    }
}

void ButterworthFilter::settleAt(double x)
{
    for (BiquadSection& s : m_sections) {
        const double y = m_kind == FilterKind::LowPass ? x : 0.0;
        // From y = b0 x + z1 and z2 = b2 x - a2 y at rest.
        s.z1 = y - s.b0 * x;
        s.z2 = s.b2 * x - s.a2 * y;
        x = y;
    }
}

} // namespace korvex
