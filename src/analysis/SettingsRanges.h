// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AnalysisSettingsRecord.h"

#include <cstdint>

namespace korvex {

// The lists of the measurement/display settings dialog on the shared scales. The frequency
// start list shows positions 0..14 (item = position) and the end list 6..16 (item =
// position - 6); the dB top list shows positions 0..16 (item = position) and the bottom list
// 3..20 (item = position - 3).
constexpr int32_t kFreqStartItems = 15;
constexpr int32_t kFreqEndFirstPosition = 6;
constexpr int32_t kFreqEndItems = 11;
constexpr int32_t kDbTopItems = 17;
constexpr int32_t kDbBottomFirstPosition = 3;
constexpr int32_t kDbBottomItems = 18;
// The top of a relative dB axis is always 0 dB, the peak itself.
constexpr int32_t kRelativeDbTopPosition = 2;

// The rules that keep a range's start below its end while the user edits one list: each
// answers the item the other list must move to, or the item it already has when the range
// is still in order. A new start at or above the end pushes the end one position above it;
// a new end at or below the start pulls the start one position below it. The dB lists
// work alike, 10 dB apart.
int32_t FreqEndItemForStart(int32_t startItem, int32_t endItem);
int32_t FreqStartItemForEnd(int32_t startItem, int32_t endItem);
int32_t DbBottomItemForTop(int32_t topItem, int32_t bottomItem);
int32_t DbTopItemForBottom(int32_t topItem, int32_t bottomItem);

// Brings every field the dialog shows as a list or radio choice onto a choice it offers, so
// the dialog never shows an empty choice and never hands back a range the graphs or the
// settings file refuse: a dB bottom above -10 dB is lowered to -10 dB, a relative axis gets
// its 0 dB top, a range's start is kept below its end, an unknown window shows as the
// rectangular one the analysis uses for it, an unknown data count as the largest.
void FitToDialogLists(AnalysisSettings& settings);

} // namespace korvex
