// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/SettingsFileCommands.h"

#include "app/measurement/CommandView.h"
#include "app/measurement/SettingsCommands.h"
#include "app/measurement/UnsavedData.h"
#include "core/FileNameRules.h"
#include "core/MeasureState.h"
#include "files/FileIdentities.h"
#include "files/TmyFile.h"
#include "messages/FileFilters.h"
#include "messages/Prompt.h"
#include "messages/TmyMessage.h"
#include "messages/TmyStatus.h"

#include <QFileInfo>

namespace korvex {

// Only references are kept, so the state, files, messages, status and view passed in must outlive
// this object.
SettingsFileCommands::SettingsFileCommands(TMeasureState& state, const TmyFile& files,
                                           const TmyMessage& messages, TmyStatus& status,
                                           CommandView& view)
    : m_state(state), m_files(files), m_messages(messages), m_status(status), m_view(view)
{
}

void SettingsFileCommands::Load()
{
    // An empty path means the dialog was cancelled, and nothing is loaded or changed.
    const QString path = activePrompt().openFileName(SettingsFileFilter(), SettingsFilePattern(),
                                                     SettingsLoadCaption());
    if (path.isEmpty())
        return;
    // Focus goes back to the main window before LoadFile, which may show messages or redraw the
    // view.
    m_view.focusWindow();
    LoadFile(path);
}

void SettingsFileCommands::LoadFile(const QString& path)
{
    SettingsRecords records;
    // The file is read and checked before asking about unsaved data, so an unusable file neither
    // asks the question nor costs the present data.
    if (!ReadSettingsFileForUse(m_files, path, records)) {
        m_messages.ShowSettingsFileInvalid();
        return;
    }
    // The file's settings replace the present data: unsaved data goes only when the user
    // agrees.
    if (!MayDiscardUnsavedData(m_state))
        return;
    // The active unit settings and the unit dialog's copy both take the file's values; Save writes
    // the dialog's copy, so saving right after a load writes the loaded settings back.
    m_state.adSettings = records.unit;
    m_state.adSettingsEdit = records.unit;
    m_state.autoSave = records.autoSave;
    m_state.settings = records.settings;
    // Measured and reference data are dropped: the flags go false and both sample counts go to
    // zero, so nothing drawn or saved can come from the replaced settings.
    m_state.refPresent = false;
    m_state.dataPresent = false;
    m_state.dataSaved = false;
    m_state.ref.ad_dnum = 0;
    m_state.data.ad_dnum = 0;

    // The view is refreshed only after the state is complete, so the graphs, readouts, status,
    // title and listeners see the new settings with no data.
    m_view.showEmptyGraphs();
    m_view.emptyReadouts();
    m_status.ClearDetails();
    m_view.showTitle();
    m_view.presentDataChanged();
}

void SettingsFileCommands::Save()
{
    const QString answer = activePrompt().saveFileName(SettingsFileFilter(), SettingsFilePattern(),
                                                       SettingsSaveCaption());
    if (answer.isEmpty())
        return;
    // The existence check below uses the name with the extension applied, the same name that is
    // then written.
    const QString name = WithExtensionIfNoDot(answer, SettingsFileExtension());
    // Declining the overwrite question returns without writing; the question names the full file.
    if (QFileInfo::exists(name) &&
        !activePrompt().askYesNo(ProgramCaption(),
                                 QStringLiteral("同名のファイル：") + name +
                                     QStringLiteral("があります。\n上書きしますか")))
        return;
    // The file identity is written with the dialog's unit settings, automatic save and analysis
    // settings; failure shows a message, and no state is changed either way.
    if (!m_files.SaveSettingsFile(name, QString::fromLatin1(kSettingsFileIdentity),
                                  m_state.adSettingsEdit, m_state.autoSave, m_state.settings))
        m_messages.ShowSettingsSaveError();
}

} // namespace korvex
