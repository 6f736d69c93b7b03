// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "core/AdUnitSettings.h"

namespace korvex {

class LineReader;
class TextWriter;

// The three sections that head the settings, data and FFT files: "A:" (AD unit), "F:"
// (automatic saving) and "G:" (analysis and display).
void WriteUnitSection(TextWriter& out, const AdUnitSettings& unit);
void WriteAutoSaveSection(TextWriter& out, const AutoSaveSettings& autoSave);
void WriteDisplaySection(TextWriter& out, const AnalysisSettings& settings);

// Each reader looks for its section within 20 lines, then takes its keys until the end line;
// a key that fails its check fails the section, and so does a section "G:" whose record
// breaks the rule of SettingsRecordProblem once every key was read. The records are written
// as the lines are read, so callers read into copies and keep them only when every section
// succeeded.
bool ReadUnitSection(LineReader& in, AdUnitSettings& unit);
bool ReadAutoSaveSection(LineReader& in, AutoSaveSettings& autoSave);
bool ReadDisplaySection(LineReader& in, AnalysisSettings& settings);

// Whether a name can be written on a line of one of the program's files and read back
// unchanged: every character has a code in code page 932 and none is a control character (a
// line feed or carriage return would end the line early, and the readers drop CRs).
bool IsWritableName(const QString& name);

// Whether a data-file name can be kept in section "F:" and read back unchanged: it is a
// writable name (IsWritableName), and its "DataFileName:" line, line end included,
// fits the 255 bytes the readers take at a time (a longer line would be read back cut).
bool IsStorableDataFileName(const QString& name);

// The identity line, then sections A, F and G.
void WriteSettingsHead(TextWriter& out, const QString& identity, const AdUnitSettings& unit,
                       const AutoSaveSettings& autoSave, const AnalysisSettings& settings);
bool ReadSettingsHead(LineReader& in, const QString& identity, AdUnitSettings& unit,
                      AutoSaveSettings& autoSave, AnalysisSettings& settings);

} // namespace korvex
