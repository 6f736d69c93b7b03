#pragma once

#include "analysis/AnalysisSettings.h"
#include "unit_link/AdUnitSettings.h"

#include <QString>

namespace korvex {

// Reads and writes the program's files. Stateless: every call reads or writes its whole file.
// Writes replace the target only once everything was written; reads keep the caller's
// records unchanged unless the whole file was valid.
class TmyFile
{
public:
    bool SaveSettingsFile(const QString& path, const QString& identity, const AdUnitSettings& unit,
                          const AutoSaveSettings& autoSave, const AnalysisSettings& settings) const;

    bool LoadSettingsFile(const QString& path, const QString& identity, AnalysisSettings& settings,
                          AutoSaveSettings& autoSave, AdUnitSettings& unit) const;
};

} // namespace korvex
