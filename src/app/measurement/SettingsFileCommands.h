// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace korvex {

class CommandView;
class TMeasureState;
class TmyFile;
class TmyMessage;
class TmyStatus;

// The menu commands on settings files: 設定 → 読込み and 設定 → 保存. Dialogs and boxes go
// through the prompt seam; a cancelled dialog or an empty name changes nothing.
class SettingsFileCommands
{
public:
    SettingsFileCommands(TMeasureState& state, const TmyFile& files, const TmyMessage& messages,
                         TmyStatus& status, CommandView& view);

    // The open dialog, then LoadFile.
    void Load();
    // Takes every setting of the file, or none when the file is unreadable, invalid or has
    // a dB range the graphs cannot draw. The data and reference shown are dropped: they
    // belong to the settings they were taken with.
    void LoadFile(const QString& path);
    // Writes the present settings (the AD unit dialog's, for the next start) to a chosen
    // file, asking before an existing one is replaced.
    void Save();

private:
    TMeasureState& m_state;
    const TmyFile& m_files;
    const TmyMessage& m_messages;
    TmyStatus& m_status;
    CommandView& m_view;
};

} // namespace korvex
