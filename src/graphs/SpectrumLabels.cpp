// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SpectrumLabels.h"

#include "graphs/PixelMath.h"
#include "graphs/SpectrumScale.h"

#include <cmath>
#include <cstdlib>

namespace korvex {
namespace {

constexpr int32_t kFirstLinearEnd = 6;   // 10 Hz
constexpr int32_t kLastLinearEnd = 16;   // 16 kHz
constexpr int32_t kLabelGap = 5;         // between the box and the frequency labels
constexpr int32_t kStartLabelReach = 20; // the start label is taken to end here
constexpr int32_t kMinDecibelIndex = 3;  // the bottom can be no higher than -10 dB

// One text per frequency position; the short set writes only the decades with their unit and gives
// the steps between them as bare digits, so a wide logarithmic axis stays narrow.
const char* const kShortSet[kFrequencyLabelCount] = {
    "0.1Hz", "2", "5", "1Hz",  "2", "5", "10Hz",  "2",  "5",
    "100Hz", "2", "5", "1kHz", "2", "5", "10kHz", "16",
};

const char* const kFullSet[kFrequencyLabelCount] = {
    "0.1Hz", "0.2Hz", "0.5Hz", "1Hz",  "2Hz",  "5Hz",  "10Hz",  "20Hz",  "50Hz",
    "100Hz", "200Hz", "500Hz", "1kHz", "2kHz", "5kHz", "10kHz", "16kHz",
};

// A linear axis runs from 0 Hz to its end frequency; each set holds its `count` texts, and only
// the first `count` entries of `texts` are set.
struct LinearSet
{
    int32_t count;
    const char* texts[6];
};

// Indexed by `index_FreqE` - 6.
const LinearSet kLinearSets[] = {
    {6, {"0", "2", "4", "6", "8", "10Hz"}},
    {5, {"0", "5", "10", "15", "20Hz"}},
    {6, {"0", "10", "20", "30", "40", "50Hz"}},
    {6, {"0", "20", "40", "60", "80", "100Hz"}},
    {5, {"0", "50", "100", "150", "200Hz"}},
    {6, {"0", "100", "200", "300", "400", "500Hz"}},
    {6, {"0", "200", "400", "600", "800", "1000Hz"}},
    {5, {"0", "0.5", "1", "1.5", "2kHz"}},
    {6, {"0", "1", "2", "3", "4", "5kHz"}},
    {6, {"0", "2", "4", "6", "8", "10kHz"}},
    {5, {"0", "4", "8", "12", "16kHz"}},
};

// Only end positions 6..16 have a linear label set, which maps them to kLinearSets[0..10].
bool isLinearEnd(int32_t indexFreqE)
{
    return indexFreqE >= kFirstLinearEnd && indexFreqE <= kLastLinearEnd;
}

// log10 is taken in double and rounded to float, the same way the axes' logStart and logEnd are
// made, so a label at the axis start lands where the curve starts.
float log10Single(float value)
{
    return static_cast<float>(std::log10(static_cast<double>(value)));
}

} // namespace

// An index outside 0..kFrequencyLabelCount-1 gives an empty string rather than reading past the
// tables.
QString LogarithmicLabelText(int32_t index, bool shortSet)
{
    if (index < 0 || index >= kFrequencyLabelCount)
        return {};
    return QString::fromLatin1(shortSet ? kShortSet[index] : kFullSet[index]);
}

// For example, end position 6 gives kLinearSets[0].count = 6, end position 16 gives
// kLinearSets[10].count = 5, and 17 gives 0.
int32_t LinearLabelCount(int32_t indexFreqE)
{
    return isLinearEnd(indexFreqE) ? kLinearSets[indexFreqE - kFirstLinearEnd].count : 0;
}

// Checking `label` against the count also rejects every label of an end position without a linear
// set, because that count is 0.
QString LinearLabelText(int32_t indexFreqE, int32_t label)
{
    if (label < 0 || label >= LinearLabelCount(indexFreqE))
        return {};
    return QString::fromLatin1(kLinearSets[indexFreqE - kFirstLinearEnd].texts[label]);
}

// Entries that are not assigned stay empty optionals, which the caller treats as "keep the current
// text".
FrequencyLabelTexts FrequencyLabelTextsFor(const AnalysisSettings& settings)
{
    FrequencyLabelTexts texts;
    if (settings.fLogGraph) {
        // For example, start 3 and end 9 span 6 > 3 steps, so the short set is used; start 5 and
        // end 8 span exactly 3, so every label is written in full.
        const bool shortSet = settings.index_FreqE - settings.index_FreqS > 3;
        for (int32_t i = 0; i < kFrequencyLabelCount; ++i)
            texts[i] = LogarithmicLabelText(i, shortSet);
        return texts;
    }
    // Only labels 0..count-1 get texts; with no linear set the count is 0 and every entry stays
    // empty.
    for (int32_t i = 0; i < LinearLabelCount(settings.index_FreqE); ++i)
        texts[i] = LinearLabelText(settings.index_FreqE, i);
    return texts;
}

// Label i shows ScaleDecibels(i), so its text depends only on its position; the settings choose
// only which two labels also carry the unit.
std::array<QString, kDecibelLabelCount> DecibelLabelTextsFor(const AnalysisSettings& settings)
{
    const QString unit = settings.fAbsoGraph ? QStringLiteral("dBV") : QStringLiteral("dB");
    std::array<QString, kDecibelLabelCount> texts;
    for (int32_t i = 0; i < kDecibelLabelCount; ++i) {
        texts[i] = QString::number(ScaleDecibels(i));
        // The unit goes on the labels at the top and bottom positions; if both positions are the
        // same, that one label gets it once.
        if (i == settings.index_dB_max || i == settings.index_dB_min)
            texts[i] += unit;
    }
    return texts;
}

// Labels start hidden at their present left edge on the row kLabelGap pixels below the box, and
// only labels inside the axis range become visible.
std::optional<std::array<LabelPlace, kFrequencyLabelCount>>
PlaceFrequencyLabels(const AnalysisSettings& settings, const QRect& box,
                     const std::array<QRect, kFrequencyLabelCount>& labels)
{
    const SpectrumAxes axes = SpectrumAxesOf(settings);
    const int32_t left = box.left();
    const int32_t width = box.width();
    const int32_t top = box.top() + box.height() + kLabelGap;
    std::array<LabelPlace, kFrequencyLabelCount> places;
    for (int32_t i = 0; i < kFrequencyLabelCount; ++i)
        places[i] = {QPoint(labels[i].left(), top), false};

    // Linear axis: `count` labels are spread evenly from the left edge to the right edge of the
    // box.
    if (!axes.logarithmic) {
        const int32_t count = LinearLabelCount(settings.index_FreqE);
        if (count == 0)
            return std::nullopt;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t w = labels[i].width();
            // The step is truncated to whole pixels: width 600 with count 6 gives 120 per step, so
            // label 2 with w = 30 is centred at left + 240, i.e. x = left + 225.
            int32_t x = left + i * (width / (count - 1)) - w / 2;
            if (i == 0)
                x = left;
            else if (i == count - 1)
                x = left + width - w; // right-aligned to the box
            places[i] = {QPoint(x, top), true};
        }
        return places;
    }

    // An unmappable logarithmic axis would divide by zero in `ratio` or take the log of a
    // non-positive frequency, so nothing is placed.
    if (!axes.frequencyAxisValid())
        return std::nullopt;
    const float a = axes.logStart;
    // ratio maps one decade unit of the axis to the box width, so (log10 f - a) * width * ratio is
    // f's offset in pixels from the left edge.
    const float ratio = 1.0f / (axes.logEnd - a);
    // The start label is always the first one in range, so the edge is set before it is read.
    int32_t rightEdge = left + kStartLabelReach;
    for (int32_t i = 0; i < kFrequencyLabelCount; ++i) {
        const int32_t w = labels[i].width();
        // The start label is checked first, so it always sits at the left edge and resets the
        // running right edge to left + kStartLabelReach.
        if (i == settings.index_FreqS) {
            places[i] = {QPoint(left, top), true};
            rightEdge = left + kStartLabelReach;
        } else if (i == settings.index_FreqE) {
            places[i] = {QPoint(left + width - w / 2, top), true}; // centred on the axis end
        } else if (i > settings.index_FreqS && i < settings.index_FreqE) {
            // The label is centred on its frequency, with one pixel added, and truncated to a
            // pixel by TruncToPixel.
            const float position =
                (log10Single(ScaleFrequency(i)) - a) * static_cast<float>(width) * ratio +
                static_cast<float>(left) - static_cast<float>(w / 2) + 1.0f;
            const int32_t x = TruncToPixel(position);
            // A label is shown only if it begins right of the last shown label's right edge; a
            // hidden label leaves rightEdge as it was, so the next one is tested against the last
            // visible label. With rightEdge = left + 20, a label at left + 15 is hidden.
            const bool fits = x > rightEdge;
            places[i] = {QPoint(x, top), fits};
            if (fits)
                rightEdge = x + w;
        }
    }
    return places;
}

// For example, top 0 and bottom 3 pass; bottom 2 fails, as do a bottom not below the top, a
// negative top, or a bottom past the last label.
bool DecibelLabelRangeDrawable(int32_t indexDbMax, int32_t indexDbMin)
{
    return indexDbMin >= kMinDecibelIndex && indexDbMin > indexDbMax && indexDbMax >= 0 &&
           indexDbMin < kDecibelLabelCount;
}

// With labelHeight 16: pitch 30 gives 1 (24 < 30), pitch 20 gives 2 (11.2 < 20), pitch 10 gives 3
// (16 < 20), pitch 7 gives 4 (16 < 21), and pitch 5 gives 0.
int32_t DecibelLabelStride(float labelHeight, float pitch)
{
    if (1.5f * labelHeight < pitch)
        return 1;
    if (0.7f * labelHeight < pitch)
        return 2;
    if (labelHeight < 2.0f * pitch)
        return 3;
    if (labelHeight < 3.0f * pitch)
        return 4;
    return 0;
}

std::optional<std::array<LabelPlace, kDecibelLabelCount>>
PlaceDecibelLabels(const AnalysisSettings& settings, const QRect& box,
                   const std::array<QRect, kDecibelLabelCount>& labels)
{
    // `first` is the top label and `last` the bottom one; a larger index is further down the axis.
    const int32_t first = settings.index_dB_max;
    const int32_t last = settings.index_dB_min;
    if (!DecibelLabelRangeDrawable(first, last))
        return std::nullopt;
    const int32_t divisions = last - first;
    // Pixels per 10 dB division: box height 400 with top 2 and bottom 10 gives 8 divisions and a
    // pitch of 50.
    const float pitch = static_cast<float>(box.height()) / static_cast<float>(divisions);

    std::array<LabelPlace, kDecibelLabelCount> places;
    for (int32_t i = 0; i < kDecibelLabelCount; ++i) {
        // Each label is centred vertically on its division line; with pitch 50, first 2 and a half
        // height of 8, label 4 goes to y = trunc(100 - 8) + top + 1 = top + 93.
        const int32_t halfHeight = std::abs(labels[i].height() / 2);
        const int32_t y =
            TruncToPixel(static_cast<float>(i - first) * pitch - static_cast<float>(halfHeight)) +
            box.top() + 1;
        // Every label gets a position, even outside first..last, but all start hidden; the labels
        // right-align to two pixels left of the box.
        places[i] = {QPoint(box.left() - labels[i].width() - 2, y), false};
    }

    // Every label while they fit the pitch, then every second, third or fourth, then the ends.
    const int32_t stride = DecibelLabelStride(static_cast<float>(labels[first].height()), pitch);
    for (int32_t j = 0; j <= divisions; ++j) {
        // With stride 0 only j = 0 and j = divisions, the top and bottom labels, are shown; labels
        // outside first..last stay hidden.
        const bool shown = stride > 0 ? j % stride == 0 : (j == 0 || j == divisions);
        places[first + j].visible = shown;
    }
    return places;
}

} // namespace korvex
