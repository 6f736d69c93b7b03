#pragma once

#include "analysis/AnalysisSettings.h"
#include "core/AdUnitSettings.h"

#include <QString>

namespace korvex {

class TmyFile;

// Everything a settings file holds.
struct SettingsRecords
{
    AnalysisSettings settings;
    AutoSaveSettings autoSave;
    AdUnitSettings unit;
};

// Reads a settings file as the program takes one: the defaults first, then the file's values;
// a file that fails to read, or whose dB range the graphs cannot draw, is refused as a whole
// and `records` is left as it was.
bool ReadSettingsFileForUse(const TmyFile& files, const QString& path, SettingsRecords& records);

// The records in the settings file's own text form, one "key:value" per line.
QString SettingsFileText(const SettingsRecords& records);

} // namespace korvex
