// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/TmyFile.h"

#include "files/DataSections.h"
#include "files/FileStore.h"
#include "files/LineReader.h"
#include "files/SettingsSections.h"
#include "files/TextWriter.h"
#include "messages/Prompt.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace korvex {
namespace {

// Asks before an existing file is replaced; true when it may be written. `declined`, when
// given, learns whether the user said No. A file this user may not write is refused before
// this question (see IsWriteProtected): the save fails without asking.
bool mayWrite(const QString& path, bool* declined)
{
    const bool allowed =
        !QFileInfo::exists(path) ||
        activePrompt().askYesNo(ProgramCaption(), QStringLiteral("ファイル：") + path +
                                                      QStringLiteral("があります。") +
                                                      QStringLiteral("\n上書きしますか"));
    if (declined)
        *declined = !allowed;
    return allowed;
}

// A file the readers would refuse is not written: the count must be a selectable one.
bool isStorable(const TMeasureData& data)
{
    return IsSelectableDataCount(data.ad_dnum) && data.codes && data.volts;
}

// Which files a load opens: data files may arrive through a pipe; the settings file is read
// at start, where waiting on a FIFO would hang the program.
enum class Source
{
    AnyReadable,
    PlainFileOnly,
};

// Reads the settings head and then `readBody` into copies of the caller's records; the
// records are replaced only when the whole file was read.
// The file is read line by line and only as far as its format goes: whatever follows is
// never read. A refusal says why in `problem` when the caller asks.
template <typename ReadBody>
bool loadAllOrNothing(const QString& path, Source source, const QString& identity,
                      AnalysisSettings& settings, AutoSaveSettings& autoSave, AdUnitSettings& unit,
                      FileProblem* problem, ReadBody readBody)
{
    if (path.isEmpty() || identity.isEmpty())
        return false;
    QFile file(path);
    QString reason;
    const bool opened = source == Source::PlainFileOnly ? OpenPlainFileForReading(file, reason)
                                                        : OpenForReading(file, reason);
    if (!opened) {
        if (problem)
            *problem = FileProblem{0, QString(),
                                   QStringLiteral("cannot be opened (%1)").arg(reason), QString()};
        return false;
    }

    AnalysisSettings readSettings = settings;
    AutoSaveSettings readAutoSave = autoSave;
    AdUnitSettings readUnit = unit;
    LineReader in(file);
    if (!ReadSettingsHead(in, identity, readUnit, readAutoSave, readSettings) || !readBody(in)) {
        if (problem)
            *problem = in.problem();
        return false;
    }
    settings = readSettings;
    autoSave = readAutoSave;
    unit = readUnit;
    return true;
}

} // namespace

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
                               AdUnitSettings& unit, FileProblem* problem) const
{
    return loadAllOrNothing(path, Source::PlainFileOnly, identity, settings, autoSave, unit,
                            problem, [](LineReader&) { return true; });
}

bool TmyFile::SaveDataFile(const QString& identity, const AdUnitSettings& unit,
                           const TMeasureData& data, const AnalysisSettings& settings,
                           const AutoSaveSettings& autoSave, bool* declined) const
{
    if (declined)
        *declined = false;
    const QString& path = autoSave.DataFileName;
    if (path.isEmpty() || identity.isEmpty() || !isStorable(data) || IsWriteProtected(path))
        return false;
    if (!mayWrite(path, declined))
        return true; // declining is the user's choice, not a failure
    TextWriter out;
    WriteSettingsHead(out, identity, unit, autoSave, settings);
    WriteDataSection(out, data);
    return WriteFileAtomically(path, out.bytes());
}

bool TmyFile::LoadDataFile(const QString& path, const QString& identity, TMeasureData& data,
                           AnalysisSettings& settings, AutoSaveSettings& autoSave,
                           AdUnitSettings& unit, const LoadScratch& scratch, FileProblem* problem,
                           SampleVolts volts) const
{
    if (!data.codes || !data.volts || !scratch.codes || !scratch.volts)
        return false;
    TMeasureData read = data;
    read.codes = scratch.codes;
    read.volts = scratch.volts;
    if (!loadAllOrNothing(
            path, Source::AnyReadable, identity, settings, autoSave, unit, problem,
            [&read, volts](LineReader& in) { return ReadDataSection(in, read, volts); }))
        return false;
    if (read.codes != data.codes) {
        std::copy_n(read.codes, read.ad_dnum, data.codes);
        if (volts == SampleVolts::Kept)
            std::copy_n(read.volts, read.ad_dnum, data.volts);
    }
    data.ad_dnum = read.ad_dnum;
    data.deltaF = read.deltaF;
    return true;
}

bool TmyFile::SaveFFTFile(const QString& identity, const AdUnitSettings& unit,
                          const TMeasureData& data, const AnalysisSettings& settings,
                          const AutoSaveSettings& autoSave, bool* declined) const
{
    if (declined)
        *declined = false;
    const QString& path = autoSave.DataFileName;
    if (path.isEmpty() || identity.isEmpty() || !IsSelectableDataCount(data.ad_dnum) ||
        !data.spectrum || IsWriteProtected(path))
        return false;
    if (!mayWrite(path, declined))
        return true;
    return WriteFileAtomically(path, FFTFileBytes(identity, unit, data, settings, autoSave));
}

QByteArray TmyFile::FFTFileBytes(const QString& identity, const AdUnitSettings& unit,
                                 const TMeasureData& data, const AnalysisSettings& settings,
                                 const AutoSaveSettings& autoSave) const
{
    if (identity.isEmpty() || !IsSelectableDataCount(data.ad_dnum) || !data.spectrum)
        return {};
    TextWriter out;
    WriteSettingsHead(out, identity, unit, autoSave, settings);
    WriteFFTSection(out, data);
    return out.bytes();
}

} // namespace korvex
