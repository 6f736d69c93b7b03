// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace korvex {

constexpr int32_t kFrequencyLabelCount = kFrequencyPositions; // one per axis frequency
constexpr int32_t kDecibelLabelCount = kDbPositions;          // +20 dB .. -180 dB

// Where an axis label goes: its top-left corner in the coordinates of the window that holds
// the graph boxes, and whether it is shown.
struct LabelPlace
{
    QPoint topLeft;
    bool visible = false;
};

// Text of the logarithmic axis label for table entry `index`: the short set names only the
// decades in full (a range of more than three steps), the full set names every entry.
QString LogarithmicLabelText(int32_t index, bool shortSet);

// Number of labels of the linear axis ending at frequency position `indexFreqE`; 0 outside
// 6..16.
int32_t LinearLabelCount(int32_t indexFreqE);
QString LinearLabelText(int32_t indexFreqE, int32_t label);

// New texts of the 17 frequency labels; an empty entry keeps the label's text (the linear
// axis names only its first labels and leaves the others hidden).
using FrequencyLabelTexts = std::array<std::optional<QString>, kFrequencyLabelCount>;
FrequencyLabelTexts FrequencyLabelTextsFor(const AnalysisSettings& settings);

// Texts of the 21 decibel labels: 20, 10, 0, -10, ...; the top and bottom of the axis carry
// the unit, "dBV" on the absolute scale and "dB" on the relative one.
std::array<QString, kDecibelLabelCount> DecibelLabelTextsFor(const AnalysisSettings& settings);

// Places the frequency labels under the spectrum box. `labels` holds each label's present
// geometry (its size follows its text); a hidden label keeps its left edge. Nothing is
// placed (empty result) for an axis that cannot be mapped.
std::optional<std::array<LabelPlace, kFrequencyLabelCount>>
PlaceFrequencyLabels(const AnalysisSettings& settings, const QRect& box,
                     const std::array<QRect, kFrequencyLabelCount>& labels);

// True when the decibel labels can be placed: a bottom position of -10 dB or lower, below
// the top one. Other ranges come only from a hand-edited settings file.
bool DecibelLabelRangeDrawable(int32_t indexDbMax, int32_t indexDbMin);

// Which decibel labels are shown, from the height of the top label and the pitch of one
// 10 dB division: every label (1) while they fit, then every second, third or fourth; 0 for
// only the two ends.
int32_t DecibelLabelStride(float labelHeight, float pitch);

// Places the decibel labels left of the spectrum box, thinned out to every second, third or
// fourth label, or to the two ends, when they do not fit the pitch. Nothing is placed for a
// decibel range the settings dialog would not produce.
std::optional<std::array<LabelPlace, kDecibelLabelCount>>
PlaceDecibelLabels(const AnalysisSettings& settings, const QRect& box,
                   const std::array<QRect, kDecibelLabelCount>& labels);

} // namespace korvex
