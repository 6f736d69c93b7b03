// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/SettingsCommands.h"

#include "files/Cp932.h"
#include "files/FileIdentities.h"
#include "files/FileProblem.h"
#include "files/FileStore.h"
#include "files/SettingsSections.h"
#include "files/TextWriter.h"
#include "files/TmyFile.h"

#include <QFileInfo>

namespace korvex {

// The file is read into a local copy, so `records` changes only when the whole read succeeds.
bool ReadSettingsFileForUse(const TmyFile& files, const QString& path, SettingsRecords& records,
                            FileProblem* problem)
{
    SettingsRecords read;
    if (!files.LoadSettingsFile(path, QString::fromLatin1(kSettingsFileIdentity), read.settings,
                                read.autoSave, read.unit, problem))
        return false;
    records = read;
    return true;
}

// `backupPath` is set even when there is no file, so the caller can always name it. The copy goes
// through CopyFileAtomically.
UnusableSettingsBackup BackUpUnusableSettingsFile(const QString& path, QString& backupPath)
{
    backupPath = path + QStringLiteral(".bak");
    if (!QFileInfo::exists(path))
        return UnusableSettingsBackup::NoFile;
    return CopyFileAtomically(path, backupPath) ? UnusableSettingsBackup::Kept
                                                : UnusableSettingsBackup::Failed;
}

// The header is written as CP932 bytes like the file itself, decoded back to text, and its
// carriage returns removed, so lines are separated by a single newline.
QString SettingsFileText(const SettingsRecords& records)
{
    TextWriter out;
    WriteSettingsHead(out, QString::fromLatin1(kSettingsFileIdentity), records.unit,
                      records.autoSave, records.settings);
    QString text = DecodeCp932(ByteView(out.bytes()));
    text.remove(QLatin1Char('\r'));
    return text;
}

} // namespace korvex
