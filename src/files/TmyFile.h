// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "core/AdUnitSettings.h"
#include "core/MeasureData.h"
#include "core/MeasureState.h"
#include "files/FileProblem.h"
#include "files/SampleVolts.h"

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

    // Reads a settings file, which must be a plain file (a FIFO or device is refused without
    // being opened); `problem`, when given, learns why a file was refused.
    bool LoadSettingsFile(const QString& path, const QString& identity, AnalysisSettings& settings,
                          AutoSaveSettings& autoSave, AdUnitSettings& unit,
                          FileProblem* problem = nullptr) const;

    // Writes the data set with its settings to autoSave.DataFileName. An existing file is
    // replaced only when the user agrees; declining answers true with nothing written.
    // False for an empty path or identity, a data set the format cannot hold (count not
    // one of the selectable counts, missing arrays), a target the user may not write (not
    // asked about) or a failed write. `declined`, when given, tells whether the user declined
    // to replace an existing file.
    bool SaveDataFile(const QString& identity, const AdUnitSettings& unit, const TMeasureData& data,
                      const AnalysisSettings& settings, const AutoSaveSettings& autoSave,
                      bool* declined = nullptr) const;

    // Reads a data file. The samples are read into `scratch` and copied into data.codes and
    // data.volts, with ad_dnum and deltaF, only when the whole file was valid; on failure
    // the data set and the settings records are exactly as they were. The other fields of
    // the data set are not stored in the file; spsSel and sinc3 arrive in `unit`. `problem`,
    // when given, learns why a file was refused. With SampleVolts::CheckedOnly the voltage
    // column is checked but data.volts is left as it was, for a caller that converts the
    // codes again.
    bool LoadDataFile(const QString& path, const QString& identity, TMeasureData& data,
                      AnalysisSettings& settings, AutoSaveSettings& autoSave, AdUnitSettings& unit,
                      const LoadScratch& scratch, FileProblem* problem = nullptr,
                      SampleVolts volts = SampleVolts::Kept) const;

    // Writes the spectrum of the data set as a table of frequency and amplitude to
    // autoSave.DataFileName, with the same overwrite question, refusals and answers as
    // SaveDataFile.
    bool SaveFFTFile(const QString& identity, const AdUnitSettings& unit, const TMeasureData& data,
                     const AnalysisSettings& settings, const AutoSaveSettings& autoSave,
                     bool* declined = nullptr) const;

    // The bytes SaveFFTFile writes, for a table that goes elsewhere than a file (standard
    // output); empty for a data set without a spectrum.
    QByteArray FFTFileBytes(const QString& identity, const AdUnitSettings& unit,
                            const TMeasureData& data, const AnalysisSettings& settings,
                            const AutoSaveSettings& autoSave) const;
};

} // namespace korvex
