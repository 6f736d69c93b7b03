// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SpectrumGrid.h"

#include "graphs/CurveRenderer.h"
#include "graphs/PixelMath.h"
#include "graphs/SpectrumScale.h"

#include <cmath>

namespace korvex {
namespace {

// A hand-edited range could hold a frequency the stepping cannot leave; no real axis has
// more lines than this.
constexpr int kMaxGridLines = 1000;

float powerOfTen(int exponent)
{
    return static_cast<float>(std::pow(10.0, exponent));
}

// trunc(log10 value) of a positive, finite value.
int decadeExponent(float value)
{
    return static_cast<int>(std::trunc(std::log10(static_cast<double>(value))));
}

} // namespace

int32_t DecibelGridDivisions(bool logarithmic, int32_t divisions)
{
    if (!logarithmic || divisions >= 4)
        return divisions;
    switch (divisions) {
    case 3:
        return 6;
    case 2:
        return 8;
    case 1:
        return 10;
    default:
        // Zero or negative divisions draw no horizontal line.
        return 0;
    }
}

float LinearGridStep(float endFrequency)
{
    struct Step
    {
        float from;
        float step;
    };
    static constexpr Step kSteps[] = {
        {16000.0f, 2000.0f}, {10000.0f, 1000.0f}, {5000.0f, 500.0f}, {2000.0f, 200.0f},
        {1000.0f, 100.0f},   {500.0f, 50.0f},     {200.0f, 20.0f},   {100.0f, 10.0f},
        {50.0f, 5.0f},       {20.0f, 2.0f},
    };
    for (const Step& s : kSteps) {
        // Thresholds are checked from the top, so the first one reached wins. For example, an end
        // of 12000 Hz gives a step of 1000 Hz, and anything below 20 Hz gives 1 Hz.
        if (endFrequency >= s.from)
            return s.step;
    }
    return 1.0f;
}

float NextGridFrequency(float frequency)
{
    if (!(frequency > 0.0f) || !std::isfinite(frequency))
        return frequency;
    const bool belowOne = frequency < 1.0f;
    // The exponent is truncated toward zero, so a value below 1 is first scaled up tenfold. For
    // example, 0.25 becomes 2.5, with scale 1 and mantissa 3, and is scaled back to 0.3.
    const float g = belowOne ? 10.0f * frequency : frequency;
    const float scale = powerOfTen(decadeExponent(g));
    const float m = g / scale;
    static constexpr float kMantissas[] = {1.5f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f};
    // A mantissa of 9 or more moves on to the next decade. For example, 9 gives 10, and 10 (scale
    // 10, mantissa 1) gives 15.
    float mantissa = 10.0f;
    for (float candidate : kMantissas) {
        if (m < candidate) {
            mantissa = candidate;
            break;
        }
    }
    const float next = mantissa * scale;
    return belowOne ? next * 0.1f : next;
}

bool IsDecadeFrequency(float frequency)
{
    const float tenfold = 10.0f * frequency;
    if (!(tenfold > 0.0f) || !std::isfinite(tenfold))
        return false;
    // A frequency passes only when ten times it is exactly its own power of ten. For example, 1
    // gives 10, which passes, while 20 gives 200 against 100, which fails.
    return tenfold == powerOfTen(decadeExponent(tenfold));
}

SpectrumGridLines SpectrumGridOf(const AnalysisSettings& settings, int32_t width, int32_t height)
{
    SpectrumGridLines grid;
    const SpectrumAxes axes = SpectrumAxesOf(settings);

    const int32_t n = DecibelGridDivisions(axes.logarithmic, axes.divisions);
    for (int32_t i = 1; i < n; ++i)
        grid.rows.push_back(
            {static_cast<int32_t>(int64_t{i} * height / n), settings.PenColorSubAxis});

    // The decibel rows are kept even when the frequency axis is invalid.
    if (!axes.frequencyAxisValid())
        return grid;
    const SpectrumMapping mapping(axes, width, height);
    if (!axes.logarithmic) {
        const float step = LinearGridStep(axes.fE);
        float f = step;
        // The first column stands one step in, and stepping stops before fE, so neither end of the
        // axis gets a line.
        for (int i = 0; f < axes.fE && i < kMaxGridLines; ++i, f += step)
            grid.columns.push_back({mapping.xOf(f), settings.PenColorSubAxis});
        return grid;
    }
    float f = axes.fS;
    for (int i = 0; f < axes.fE && i < kMaxGridLines; ++i) {
        const float next = NextGridFrequency(f);
        // NextGridFrequency returns a non-positive or non-finite input unchanged, and this test
        // ends the walk on such a value.
        if (!(next > f))
            break;
        f = next;
        // The start frequency itself gets no column, and the first value at or past fE ends the
        // walk without one.
        if (f < axes.fE) {
            grid.columns.push_back({mapping.xOf(f), IsDecadeFrequency(f)
                                                        ? settings.PenColorMainAxis
                                                        : settings.PenColorSubAxis});
        }
    }
    return grid;
}

void DrawHorizontalGridLine(QImage& bitmap, int32_t y, QRgb color, CurveRenderer& renderer,
                            int penWidth)
{
    const QPoint ends[] = {{0, y}, {bitmap.width() - 1, y}};
    renderer.drawSegments(bitmap, ends, 2, color, PenMode::Copy, penWidth);
}

void DrawVerticalGridLine(QImage& bitmap, int32_t x, QRgb color, CurveRenderer& renderer,
                          int penWidth)
{
    const QPoint ends[] = {{x, 0}, {x, bitmap.height() - 1}};
    renderer.drawSegments(bitmap, ends, 2, color, PenMode::Copy, penWidth);
}

void DrawSpectrumGrid(QImage& bitmap, const AnalysisSettings& settings, CurveRenderer& renderer,
                      int penWidth)
{
    const SpectrumGridLines grid = SpectrumGridOf(settings, bitmap.width(), bitmap.height());
    for (const GridLine& line : grid.rows)
        DrawHorizontalGridLine(bitmap, line.position, ToQRgb(line.color), renderer, penWidth);
    // Columns are drawn after the rows in copy mode, so at each crossing the column's colour is
    // what remains.
    for (const GridLine& line : grid.columns)
        DrawVerticalGridLine(bitmap, line.position, ToQRgb(line.color), renderer, penWidth);
}

} // namespace korvex
