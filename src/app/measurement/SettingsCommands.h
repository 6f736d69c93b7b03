// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "core/AdUnitSettings.h"

#include <QString>

namespace korvex {

class TmyFile;
struct FileProblem;

// Everything a settings file holds.
struct SettingsRecords
{
    AnalysisSettings settings;
    AutoSaveSettings autoSave;
    AdUnitSettings unit;
};

// Reads a settings file as the program takes one: the defaults first, then the file's values;
// a file that fails to read, or whose settings break the rule every settings record must
// meet (SettingsRecordProblem), is refused as a whole and `records` is left as it was.
// `problem`, when given, learns why.
bool ReadSettingsFileForUse(const TmyFile& files, const QString& path, SettingsRecords& records,
                            FileProblem* problem = nullptr);

enum class UnusableSettingsBackup
{
    NoFile, // there was no file to keep
    Kept,   // the file was copied beside itself
    Failed, // the copy could not be written: the file must not be replaced
};

// Keeps a settings file that could not be used (the default settings file before the
// defaults are written over it) beside itself as "<name>.bak", so none of the user's
// settings is lost; an older backup is replaced.
UnusableSettingsBackup BackUpUnusableSettingsFile(const QString& path, QString& backupPath);

// The records in the settings file's own text form, one "key:value" per line.
QString SettingsFileText(const SettingsRecords& records);

} // namespace korvex
