// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SpectrumScale.h"

#include "graphs/Logarithm.h"

#include <cmath>

namespace korvex {
namespace {

// The log is taken in double and rounded to float, which gives the single-precision logStart and
// logEnd.
float log10Single(float value)
{
    return static_cast<float>(std::log10(static_cast<double>(value)));
}

// The test rejects zero, negatives, NaN and both infinities.
bool positiveAndFinite(float value)
{
    return value > 0.0f && std::isfinite(value);
}

} // namespace

// A linear axis needs only a usable end frequency; a logarithmic one also needs a usable start and
// distinct logs, or the mapping ratio would divide by zero.
bool SpectrumAxes::frequencyAxisValid() const
{
    if (!positiveAndFinite(fE))
        return false;
    return !logarithmic || (positiveAndFinite(fS) && logStart != logEnd);
}

SpectrumAxes SpectrumAxesOf(const AnalysisSettings& settings)
{
    SpectrumAxes axes;
    axes.logarithmic = settings.fLogGraph != 0;
    axes.fS = ScaleFrequency(settings.index_FreqS);
    axes.fE = ScaleFrequency(settings.index_FreqE);
    axes.logStart = log10Single(axes.fS);
    axes.logEnd = log10Single(axes.fE);
    // For example, top position 2 and bottom position 10 give 8 divisions of 10 dB.
    axes.divisions = settings.index_dB_min - settings.index_dB_max;
    // The settings dialog keeps the top at 0 dB on the relative scale, where the top is 0 dB.
    axes.top =
        settings.fAbsoGraph ? static_cast<float>(ScaleDecibels(settings.index_dB_max)) : 0.0f;
    axes.floor = static_cast<float>(ScaleDecibels(settings.index_dB_min));
    return axes;
}

// The constructor does not check the axes; with fS equal to fE the ratio is infinite, which is why
// canDraw or frequencyAxisValid must pass before xOf is used.
SpectrumMapping::SpectrumMapping(const SpectrumAxes& axes, int32_t width, int32_t height)
    : m_axes(axes), m_width(width), m_height(height),
      m_logStart(Log10(static_cast<double>(axes.fS))),
      m_ratio(static_cast<float>(1.0 / (Log10(static_cast<double>(axes.fE)) - m_logStart)))
{
}

// Linear example: width 500, fE 1000 Hz and f 250 Hz give trunc(500 * 250 / 1000) = 125.
int32_t SpectrumMapping::xOf(float frequency) const
{
    const double f = static_cast<double>(frequency);
    if (m_axes.logarithmic) {
        return TruncToPixel(static_cast<double>(m_width) * (Log10(f) - m_logStart) *
                            static_cast<double>(m_ratio));
    }
    return TruncToPixel(static_cast<double>(m_width) * f / static_cast<double>(m_axes.fE));
}

void SpectrumMapping::binColumns(float deltaF, int32_t first, int32_t last, int32_t* columns) const
{
    FillNonDecreasing(first, last, columnOfBin(deltaF), columns);
}

// The inverse of xOf: x is turned back into a frequency and divided by the bin width. Linear
// example: box 500 wide, fE 1000 Hz, x 125 give 250 Hz, which with deltaF 10 is bin 25.
int32_t BinAtX(const AnalysisSettings& settings, int32_t boxWidth, int32_t x, float deltaF)
{
    const SpectrumAxes axes = SpectrumAxesOf(settings);
    if (!axes.frequencyAxisValid() || boxWidth <= 0 || !positiveAndFinite(deltaF))
        return -1;
    const double a = static_cast<double>(axes.logStart);
    const double b = static_cast<double>(axes.logEnd);
    const double f = axes.logarithmic ? std::pow(10.0, a + x * (b - a) / boxWidth)
                                      : x * static_cast<double>(axes.fE) / boxWidth;
    return TruncToPixel(f / static_cast<double>(deltaF));
}

} // namespace korvex
