// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "graphs/Logarithm.h"

#include <cstdint>

namespace korvex {

// Amplitudes in volts rms to the decibels the spectrum graph and the peak readout show:
// dBV on the absolute scale, dB relative to the 0-dB amplitude (the largest line of the
// measurement) on the relative one. Anything at or below the floor of the axis, and anything
// not positive, reads Floor, so it sits on the row just below the bitmap.
class DecibelConversion
{
public:
    DecibelConversion(const AnalysisSettings& settings, float zeroDbAmplitude);

    float operator()(float amplitude) const
    {
        if (!(amplitude > 0.0f))
            return m_floor;
        if (m_absolute)
            return amplitude > m_threshold ? decibelsOf(amplitude) : m_floor;
        // Without a positive 0-dB amplitude nothing can be relative to it.
        if (!(m_zeroDbAmplitude > 0.0f))
            return m_floor;
        const float ratio = amplitude / m_zeroDbAmplitude;
        return ratio > m_threshold ? decibelsOf(ratio) : m_floor;
    }

    // The level of a line for the readout: like the curve, but a line below the axis reads
    // its own level rather than the floor, as its amplitude beside it does. Only a line
    // without a positive amplitude (or with no 0-dB amplitude to be relative to) reads Floor.
    float readoutLevel(float amplitude) const
    {
        if (!(amplitude > 0.0f))
            return m_floor;
        if (m_absolute)
            return decibelsOf(amplitude);
        if (!(m_zeroDbAmplitude > 0.0f))
            return m_floor;
        return decibelsOf(amplitude / m_zeroDbAmplitude);
    }

    float floor() const { return m_floor; }

    // The lowest and highest value operator() gives for amplitudes[0 .. count), count >= 1,
    // without a logarithm per amplitude: the levels above the threshold are reduced to their
    // extremes four at a time, and only those two are converted. Exact, as the conversion
    // never decreases with the level (the logarithm is accurate to far less than the distance
    // between neighbouring floats) and every other amplitude reads the floor.
    struct Range
    {
        float low;
        float high;
    };
    Range range(const float* amplitudes, int32_t count) const;

private:
    // 20 log10(ratio) = 20 log10(2) log2(ratio) in double precision, kept in single precision.
    static float decibelsOf(float ratio)
    {
        constexpr double kDecibelsPerOctave = 6.0205999132796239; // 20 log10(2)
        return static_cast<float>(kDecibelsPerOctave * Log2(static_cast<double>(ratio)));
    }

    bool m_absolute;
    float m_floor;
    float m_threshold; // 10^(Floor / 20), single precision
    float m_zeroDbAmplitude;
};

} // namespace korvex
