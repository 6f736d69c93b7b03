// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/measurement/DataSetLoading.h"

#include <QString>

namespace korvex {

class CommandView;
class TMeasureState;
class TmyFFT;
class TmyFile;
class TmyMessage;
class TmyStatus;

// The menu commands on data files: loading data or reference data, clearing the reference,
// saving the data, choosing the file for the next measurements and exporting the spectrum.
// Every dialog and box goes through the prompt seam; a cancelled dialog or an empty name ends
// a command with no change and no message.
class DataFileCommands
{
public:
    DataFileCommands(TMeasureState& state, const TmyFile& files, const TmyFFT& fft,
                     const TmyMessage& messages, TmyStatus& status, CommandView& view);

    // データ → 読込み and 参照データ → 読み込み: the open dialog, then LoadFile.
    void Load(LoadTarget target);
    // Loads a data file into the target set and shows it; a file that cannot be read changes
    // nothing and says so.
    void LoadFile(const QString& path, LoadTarget target);
    // Loads a window of a FLAC/WAV recording of the present data count from `fromSeconds`
    // into the measurement set and shows it; a file that cannot be read changes nothing and
    // says why.
    void LoadRecordingFrom(const QString& path, double fromSeconds);
    // 参照データ → データをクリア.
    void ClearReference();
    // データ → 保存.
    void Save();
    // ファイル → 新規ファイル: chooses the file the next measurements are saved to, after
    // asking before unsaved data is discarded. Writes nothing.
    void NewFile();
    // データ → FFT結果出力.
    void ExportFft();

private:
    void load(const QString& path, LoadTarget target, double fromSeconds = 0.0);
    void save();
    void exportFft();
    // The name the load and save dialogs start with: the data file in use, else "*.DTA".
    QString dataFileNameOrPattern() const;
    // The name the open dialog starts with: the data file in use when it exists.
    QString fileToOpenFirst() const;

    TMeasureState& m_state;
    const TmyFile& m_files;
    const TmyFFT& m_fft;
    const TmyMessage& m_messages;
    TmyStatus& m_status;
    CommandView& m_view;
};

// Writes the spectrum of the present data set to an FFT file at `path`, its data-file record
// naming that file, as the export does. `declined` tells whether the user declined to
// replace an existing file.
bool WriteFftFile(const TMeasureState& state, const TmyFile& files, const QString& path,
                  bool* declined = nullptr);
// The same table as bytes, its data-file record naming `recordedName`.
QByteArray FftFileBytes(const TMeasureState& state, const TmyFile& files,
                        const QString& recordedName);

} // namespace korvex
