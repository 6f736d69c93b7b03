// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "graphs/SpectrumLabels.h"
#include "graphs/WaveLabels.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace korvex {

// A graph on the printed page: left, top, and right and bottom just past its last column and
// row, in printer pixels.
struct GraphRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

// An axis label of the screen: its text and its size in screen pixels.
struct ScreenLabel
{
    QString text;
    QSize size;
};

// A text written on the printed page at its top-left corner.
struct PrintedText
{
    QString text;
    QPoint topLeft;
};

// A font size in points as printer pixels at the given resolution, rounded.
int32_t PointsToPixels(int32_t points, int32_t dotsPerInch);

// The axis texts around a graph on the printed page. They follow the screen labels' rules,
// computed from the graph's place in printer pixels and the screen labels' sizes times
// `scale` (printer pixels per screen pixel), every product truncated toward zero. Only the
// texts that are written are returned.

// Under the spectrum, 5 scaled pixels below it. The logarithmic axis thins its texts out as
// the screen does; its end text is right-aligned inside the graph, as on the linear axis.
std::vector<PrintedText>
PrintedFrequencyTexts(const AnalysisSettings& settings, float scale, const GraphRect& graph,
                      const std::array<ScreenLabel, kFrequencyLabelCount>& labels);

// The texts of one axis row, left to right, without those that would touch a neighbour when
// written `widthOf` wide: the first and the last stay, a text between them goes when it would
// come closer than `gap` to the text kept before it or to the last one. The screen labels'
// sizes only estimate the printed texts, whose font is drawn at the printer's resolution.
std::vector<PrintedText> WithoutOverlaps(const std::vector<PrintedText>& texts,
                                         const std::function<int32_t(const QString&)>& widthOf,
                                         int32_t gap);

// Left of the spectrum, 2 scaled pixels away, each centred on its grid row, thinned out by
// the scaled height of the top label as the screen thins them.
std::vector<PrintedText>
PrintedDecibelTexts(const AnalysisSettings& settings, float scale, const GraphRect& graph,
                    const std::array<ScreenLabel, kDecibelLabelCount>& labels);

// Left of the waveform: the unit with its top on the graph's top edge, the maximum, middle
// and minimum centred on the rows where they are drawn. `labels` in WaveLabelRole order.
std::vector<PrintedText> PrintedVoltTexts(float scale, const GraphRect& graph,
                                          const std::array<ScreenLabel, kWaveLabelCount>& labels);

// Under the waveform's two ends, 2 scaled pixels below it.
std::vector<PrintedText> PrintedTimeTexts(float scale, const GraphRect& graph,
                                          const std::array<ScreenLabel, kWaveLabelCount>& labels);

} // namespace korvex
