// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AnalysisSettingsRecord.h"

#include <QString>

#include <cstdint>

namespace korvex {

void GetDefaults(AnalysisSettings& settings, AutoSaveSettings& autoSave);

// True when the dB fields describe a range the graphs can draw.
bool IsValidDbRange(const AnalysisSettings& settings);

// The one rule for a usable settings record, whichever way it arrives (settings file, data
// or reference file, dialog): empty when the record is valid, else why it is not, in
// English for the tools. Every field must lie in its range, the frequency range must start
// below its end and the dB range must satisfy IsValidDbRange. A record that passes is
// written so that the readers take it back unchanged.
QString SettingsRecordProblem(const AnalysisSettings& settings);

// Samples per measurement for an item of the data-count list; any other item, including
// none selected (-1), gives the largest count.
int32_t DataCountForItem(int32_t item);

// True for the nine selectable counts 1024 .. 262144.
bool IsSelectableDataCount(int32_t count);

// The frequency of a position 0..16 of the shared frequency scale, in Hz.
float ScaleFrequency(int32_t position);

// The dB value of a position 0..20 of the shared dB scale: 20 - 10 * position.
int32_t ScaleDecibels(int32_t position);

// Texts of the dialog's lists (full-width digits, as the dialog shows them).
QString FrequencyItemText(int32_t position);
QString DecibelItemText(int32_t position);
QString DataCountItemText(int32_t item);

} // namespace korvex
