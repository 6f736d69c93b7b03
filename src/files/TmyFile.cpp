#include "files/TmyFile.h"

#include "files/FileStore.h"
#include "files/LineReader.h"
#include "files/SettingsSections.h"
#include "files/TextWriter.h"

namespace korvex {

bool TmyFile::SaveSettingsFile(const QString& path, const QString& identity,
                               const AdUnitSettings& unit, const AutoSaveSettings& autoSave,
                               const AnalysisSettings& settings) const
{
    if (path.isEmpty() || identity.isEmpty())
        return false;
    TextWriter out;
    WriteSettingsHead(out, identity, unit, autoSave, settings);
    return WriteFileAtomically(path, out.bytes());
}

bool TmyFile::LoadSettingsFile(const QString& path, const QString& identity,
                               AnalysisSettings& settings, AutoSaveSettings& autoSave,
                               AdUnitSettings& unit) const
{
    if (path.isEmpty() || identity.isEmpty())
        return false;
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes))
        return false;

    AnalysisSettings readSettings = settings;
    AutoSaveSettings readAutoSave = autoSave;
    AdUnitSettings readUnit = unit;
    LineReader in(bytes);
    if (!ReadSettingsHead(in, identity, readUnit, readAutoSave, readSettings))
        return false;
    settings = readSettings;
    autoSave = readAutoSave;
    unit = readUnit;
    return true;
}

} // namespace korvex
