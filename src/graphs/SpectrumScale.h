// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "graphs/MonotoneFill.h"
#include "graphs/PixelMath.h"

#include <cstdint>

namespace korvex {

// The axes of the spectrum graph as the settings define them: the frequency range fS .. fE
// (positions of the shared frequency scale; the linear axis always starts at 0 Hz), and the
// decibel range from Top down to Floor in D divisions of 10 dB.
struct SpectrumAxes
{
    bool logarithmic = true;
    float fS = 0.0f;
    float fE = 0.0f;
    float logStart = 0.0f; // log10 fS, single precision
    float logEnd = 0.0f;   // log10 fE, single precision
    int32_t divisions = 0; // D
    float top = 0.0f;      // dB at the upper edge
    float floor = 0.0f;    // dB at the lower edge

    // False for settings no frequency can be placed on: equal logarithmic end points, or a
    // frequency position outside the scale (possible only in a hand-edited settings file).
    bool frequencyAxisValid() const;
    // False when the bottom is not below the top (D <= 0), again only from a hand-edited file.
    bool decibelAxisValid() const { return divisions > 0; }
};

SpectrumAxes SpectrumAxesOf(const AnalysisSettings& settings);

// Frequency of spectrum bin k, in single precision as the curves and readouts use it.
inline float BinFrequency(int32_t k, float deltaF)
{
    return static_cast<float>(k) * deltaF;
}

// Frequencies and decibels to pixels of a bitmap of the given size. Every result is
// truncated toward zero; nothing is clamped to the bitmap (the drawing clips).
class SpectrumMapping
{
public:
    SpectrumMapping(const SpectrumAxes& axes, int32_t width, int32_t height);

    // True when both axes are valid, so curves can be drawn.
    bool canDraw() const { return m_axes.frequencyAxisValid() && m_axes.decibelAxisValid(); }
    const SpectrumAxes& axes() const { return m_axes; }

    // Logarithmic: trunc(Wb * (log10 f - log10 fS) * R), R = 1 / (log10 fE - log10 fS) held
    // in single precision. Linear: trunc(Wb * f / fE).
    int32_t xOf(float frequency) const;
    // trunc(Hb * (Top - v) / (10 D)), the product held in single precision: Top on the upper
    // edge, Floor on the row just below the bitmap.
    int32_t yOf(float decibels) const
    {
        const float product = static_cast<float>(m_height) * (m_axes.top - decibels);
        return TruncToPixel(product / static_cast<float>(10 * m_axes.divisions));
    }

    // xOf(k * deltaF) of bins first..last into columns[0 .. last - first], evaluated only
    // where the column changes (FillNonDecreasing): a column of the logarithmic axis holds up
    // to hundreds of bins.
    void binColumns(float deltaF, int32_t first, int32_t last, int32_t* columns) const;
    // visit(column, from, to) for each run of bins first..last in one column, as binColumns
    // finds them.
    template <typename Visit>
    void forEachBinColumn(float deltaF, int32_t first, int32_t last, Visit visit) const
    {
        ForEachColumnRun(first, last, columnOfBin(deltaF), visit);
    }

private:
    auto columnOfBin(float deltaF) const
    {
        return [this, deltaF](int32_t k) { return xOf(BinFrequency(k, deltaF)); };
    }

    SpectrumAxes m_axes;
    int32_t m_width;
    int32_t m_height;
    double m_logStart; // log10 fS in double precision for the bin positions
    float m_ratio;     // R
};

// The spectrum bin under the horizontal position x of a spectrum box w pixels wide, or -1
// when the axis cannot be mapped (equal logarithmic end points) or the step is not positive.
int32_t BinAtX(const AnalysisSettings& settings, int32_t boxWidth, int32_t x, float deltaF);

} // namespace korvex
