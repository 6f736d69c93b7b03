// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/PrintedLabels.h"

#include "graphs/PixelMath.h"
#include "graphs/SpectrumScale.h"

#include <cmath>
#include <cstdlib>

namespace korvex {
namespace {

constexpr float kFrequencyGap = 5.0f;     // screen pixels between the spectrum and its texts
constexpr float kTimeGap = 2.0f;          // screen pixels between the waveform and its texts
constexpr float kLeftGap = 2.0f;          // screen pixels between a value text and the graph
constexpr float kTimeEndInset = 2.0f;     // screen pixels between the end time and the right end
constexpr float kStartLabelReach = 20.0f; // the start text is taken to end here

// trunc(s * v) in single precision.
int32_t scaled(float scale, float value)
{
    // The product is formed in single precision and truncated through TruncToPixel, so a huge or
    // NaN product saturates instead of overflowing. For example, scale 4.17 times 5 gives 20.85,
    // which becomes 20.
    return TruncToPixel(scale * value);
}

int32_t scaledWidth(float scale, const ScreenLabel& label)
{
    return scaled(scale, static_cast<float>(label.size.width()));
}

int32_t scaledHalfHeight(float scale, const ScreenLabel& label)
{
    // The height is halved before scaling, so an odd height keeps its half pixel. For example,
    // height 13 gives 6.5, and at scale 2 that becomes 13.
    return scaled(scale, static_cast<float>(label.size.height()) * 0.5f);
}

// Right-aligned with a gap left of the graph.
int32_t leftOfGraph(float scale, const GraphRect& graph, const ScreenLabel& label)
{
    // The gap is added to the width before scaling, so both grow together. For example, width 40
    // plus gap 2 at scale 3 gives 126, so the text starts 126 pixels left of graph.left and ends a
    // scaled gap before it.
    return graph.left - scaled(scale, static_cast<float>(label.size.width()) + kLeftGap);
}

float log10Single(float value)
{
    return static_cast<float>(std::log10(static_cast<double>(value)));
}

} // namespace

int32_t PointsToPixels(int32_t points, int32_t dotsPerInch)
{
    // Rounded to nearest with halves away from zero. For example, 10 pt at 600 dpi is 83.33, which
    // becomes 83.
    return static_cast<int32_t>(std::lround(static_cast<double>(points) * dotsPerInch / 72.0));
}

std::vector<PrintedText>
PrintedFrequencyTexts(const AnalysisSettings& settings, float scale, const GraphRect& graph,
                      const std::array<ScreenLabel, kFrequencyLabelCount>& labels)
{
    std::vector<PrintedText> texts;
    const int32_t y = graph.bottom + scaled(scale, kFrequencyGap);
    const SpectrumAxes axes = SpectrumAxesOf(settings);
    if (!axes.logarithmic) {
        const int32_t count = LinearLabelCount(settings.index_FreqE);
        for (int32_t i = 0; i < count; ++i) {
            const ScreenLabel& label = labels[i];
            // Label i is centred on the tick at i times the integer spacing. For example, width
            // 1000 and 6 labels give a spacing of 200, so label 2 with a scaled width of 60 starts
            // at left + 400 - 30.
            int32_t x = graph.left + i * (graph.width() / (count - 1)) -
                        scaled(scale, static_cast<float>(label.size.width()) * 0.5f);
            // The first text is pinned flush left and the last flush right, so neither sticks out
            // of the graph.
            if (i == 0)
                x = graph.left;
            else if (i == count - 1)
                x = graph.right - scaledWidth(scale, label);
            texts.push_back({label.text, QPoint(x, y)});
        }
        return texts;
    }

    // An invalid logarithmic axis yields no texts at all.
    if (!axes.frequencyAxisValid())
        return texts;
    const float a = axes.logStart;
    const float b = axes.logEnd;
    // The start text is always the first one in range, so the edge is set before it is read.
    int32_t rightEdge = graph.left + scaled(scale, kStartLabelReach);
    for (int32_t i = 0; i < kFrequencyLabelCount; ++i) {
        const ScreenLabel& label = labels[i];
        if (i == settings.index_FreqS) {
            texts.push_back({label.text, QPoint(graph.left, y)});
            rightEdge = graph.left + scaled(scale, kStartLabelReach);
        } else if (i == settings.index_FreqE) {
            texts.push_back({label.text, QPoint(graph.right - scaledWidth(scale, label), y)});
        } else if (i > settings.index_FreqS && i < settings.index_FreqE) {
            // The text's position is its frequency's share of the log10 span, times the width,
            // plus the left edge. Half its scaled width is then subtracted so the text centres on
            // its line; the whole sum stays in float until the final truncation.
            const float position =
                (log10Single(ScaleFrequency(i)) - a) * static_cast<float>(graph.width()) / (b - a) +
                static_cast<float>(graph.left) -
                static_cast<float>(scaled(scale, static_cast<float>(label.size.width()) * 0.5f));
            const int32_t x = TruncToPixel(position);
            // A middle text is written only when its left edge lies strictly past the right end of
            // the previous written text, or past the start text's fixed reach. The end text is
            // written without this test.
            if (x > rightEdge) {
                texts.push_back({label.text, QPoint(x, y)});
                rightEdge = x + scaledWidth(scale, label);
            }
        }
    }
    return texts;
}

std::vector<PrintedText> WithoutOverlaps(const std::vector<PrintedText>& texts,
                                         const std::function<int32_t(const QString&)>& widthOf,
                                         int32_t gap)
{
    // With two texts or fewer there is nothing between the first and the last to drop.
    if (texts.size() <= 2)
        return texts;
    const PrintedText& last = texts.back();
    std::vector<PrintedText> kept{texts.front()};
    int32_t edge = texts.front().topLeft.x() + widthOf(texts.front().text) + gap;
    for (size_t i = 1; i + 1 < texts.size(); ++i) {
        const PrintedText& text = texts[i];
        const int32_t right = text.topLeft.x() + widthOf(text.text) + gap;
        // For example, a first text at x 0 with width 50 and gap 10 sets the edge at 60. A text at
        // 55 is dropped. A text at 70 with width 40 is kept only if the last text starts at 120 or
        // later, and the edge then moves to 120.
        if (text.topLeft.x() >= edge && right <= last.topLeft.x()) {
            kept.push_back(text);
            edge = right;
        }
    }
    kept.push_back(last);
    return kept;
}

std::vector<PrintedText>
PrintedDecibelTexts(const AnalysisSettings& settings, float scale, const GraphRect& graph,
                    const std::array<ScreenLabel, kDecibelLabelCount>& labels)
{
    std::vector<PrintedText> texts;
    // The top row carries the maximum index and the bottom row the minimum index, so the rows from
    // top to bottom number last - first divisions.
    const int32_t first = settings.index_dB_max;
    const int32_t last = settings.index_dB_min;
    if (!DecibelLabelRangeDrawable(first, last))
        return texts;
    const int32_t divisions = last - first;
    const float pitch = static_cast<float>(graph.height()) / static_cast<float>(divisions);
    // Only the top label's height is scaled and truncated here. DecibelLabelStride then compares
    // it with the row pitch to choose the thinning.
    const float height = static_cast<float>(
        scaled(scale, static_cast<float>(labels[static_cast<size_t>(first)].size.height())));
    const int32_t stride = DecibelLabelStride(height, pitch);
    for (int32_t j = 0; j <= divisions; ++j) {
        // With a positive stride, every stride-th row from the top is written, so row 0 always is.
        // For example, 10 divisions with stride 3 write rows 0, 3, 6 and 9, and not the bottom
        // row. With stride 0 only the top and bottom rows are written.
        if (stride > 0 ? j % stride != 0 : (j != 0 && j != divisions))
            continue;
        const ScreenLabel& label = labels[static_cast<size_t>(first + j)];
        const int32_t y =
            TruncToPixel(static_cast<float>(graph.top) + static_cast<float>(j) * pitch -
                         static_cast<float>(std::abs(scaledHalfHeight(scale, label))));
        texts.push_back({label.text, QPoint(leftOfGraph(scale, graph, label), y)});
    }
    return texts;
}

std::vector<PrintedText> PrintedVoltTexts(float scale, const GraphRect& graph,
                                          const std::array<ScreenLabel, kWaveLabelCount>& labels)
{
    const int32_t height = graph.height();
    // The rows are computed in integer arithmetic. For example, a height of 600 puts the maximum
    // at 100, zero at 300 and the minimum at 500 below the top.
    auto valueAt = [&](WaveLabelRole role, int32_t row) {
        const ScreenLabel& label = labels[role];
        return PrintedText{label.text, QPoint(leftOfGraph(scale, graph, label),
                                              graph.top + row - scaledHalfHeight(scale, label))};
    };
    const ScreenLabel& unit = labels[kVoltUnitLabel];
    return {
        {unit.text, QPoint(leftOfGraph(scale, graph, unit), graph.top)},
        valueAt(kVoltMaxLabel, height / 6),
        valueAt(kVoltZeroLabel, height / 2),
        valueAt(kVoltMinLabel, 5 * height / 6),
    };
}

std::vector<PrintedText> PrintedTimeTexts(float scale, const GraphRect& graph,
                                          const std::array<ScreenLabel, kWaveLabelCount>& labels)
{
    const int32_t y = graph.bottom + scaled(scale, kTimeGap);
    const ScreenLabel& start = labels[kTimeStartLabel];
    const ScreenLabel& end = labels[kTimeEndLabel];
    return {
        {start.text, QPoint(graph.left, y)},
        {end.text,
         QPoint(graph.right - scaled(scale, static_cast<float>(end.size.width()) + kTimeEndInset),
                y)},
    };
}

} // namespace korvex
