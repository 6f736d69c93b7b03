// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace korvex {

class CurveRenderer;

struct GridLine
{
    int32_t position = 0; // row of a horizontal line, column of a vertical one
    TColor color = 0;

    bool operator==(const GridLine& other) const
    {
        return position == other.position && color == other.color;
    }
};

struct SpectrumGridLines
{
    std::vector<GridLine> rows;
    std::vector<GridLine> columns;
};

// Number of horizontal divisions of the decibel grid: D itself on the linear axis; on the
// logarithmic axis D from 4 divisions up, and finer lines for short ranges (6 for D = 3,
// 8 for D = 2, 10 for D = 1). Below 2 no line is drawn.
int32_t DecibelGridDivisions(bool logarithmic, int32_t divisions);

// The spacing of the vertical lines of the linear axis, chosen from its end frequency.
float LinearGridStep(float endFrequency);

// The next line of the logarithmic grid after f: each decade has lines at 1.5, 2, 3, ... 9
// and 10 times its start.
float NextGridFrequency(float frequency);

// True for the decades 0.1, 1, 10, ... Hz, which the logarithmic grid draws in the main
// colour.
bool IsDecadeFrequency(float frequency);

// The grid lines of a spectrum bitmap of the given size. No line stands at either end of the
// frequency axis.
SpectrumGridLines SpectrumGridOf(const AnalysisSettings& settings, int32_t width, int32_t height);

// Draws the grid across the whole bitmap in copy mode.
void DrawSpectrumGrid(QImage& bitmap, const AnalysisSettings& settings, CurveRenderer& renderer,
                      int penWidth);

// One straight grid line across the whole bitmap, shared with the waveform grid.
void DrawHorizontalGridLine(QImage& bitmap, int32_t y, QRgb color, CurveRenderer& renderer,
                            int penWidth);
void DrawVerticalGridLine(QImage& bitmap, int32_t x, QRgb color, CurveRenderer& renderer,
                          int penWidth);

} // namespace korvex
