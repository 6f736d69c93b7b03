// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/DataFileCommands.h"

#include "app/measurement/CommandView.h"
#include "app/measurement/StatusDetails.h"
#include "core/FileNameRules.h"
#include "core/MeasureState.h"
#include "files/SettingsSections.h"
#include "files/FileIdentities.h"
#include "files/TmyFile.h"
#include "messages/FileFilters.h"
#include "messages/NameRefusal.h"
#include "messages/Prompt.h"
#include "messages/TmyMessage.h"
#include "messages/TmyStatus.h"

namespace korvex {
namespace {

// Asks for the name of a file to write. The dialog's answer gets the command's extension by
// `nameRule`; a name the program's files cannot hold in code page 932 is refused there, as a
// cancelled choice is. Empty when there is no name to go on with.
template <typename NameRule>
QString chooseSaveName(const QString& filter, const QString& initialName, NameRule nameRule)
{
    const QString answer = activePrompt().saveFileName(filter, initialName);
    if (answer.isEmpty())
        return {};
    const QString name = nameRule(answer);
    return AcceptStorableName(name, IsStorableDataFileName) ? name : QString();
}

} // namespace

DataFileCommands::DataFileCommands(TMeasureState& state, const TmyFile& files, const TmyFFT& fft,
                                   const TmyMessage& messages, TmyStatus& status, CommandView& view)
    : m_state(state), m_files(files), m_fft(fft), m_messages(messages), m_status(status),
      m_view(view)
{
}

QString DataFileCommands::dataFileNameOrPattern() const
{
    const QString& name = m_state.autoSave.DataFileName;
    return name.isEmpty() ? DataFilePattern() : name;
}

void DataFileCommands::Load(LoadTarget target)
{
    m_view.lockAll();
    const QString path = activePrompt().openFileName(DataFileFilter(), dataFileNameOrPattern());
    if (!path.isEmpty()) {
        m_view.focusWindow();
        load(path, target);
    }
    m_view.unlockAll();
}

void DataFileCommands::LoadFile(const QString& path, LoadTarget target)
{
    m_view.lockAll();
    load(path, target);
    m_view.unlockAll();
}

void DataFileCommands::load(const QString& path, LoadTarget target)
{
    if (!LoadDataSet(path, target, m_state, m_files, m_fft)) {
        m_messages.ShowDataFileInvalid();
        return;
    }
    const bool measurement = target == LoadTarget::Measurement;
    if (measurement)
        ShowResolutionText(m_state, m_status);
    m_view.layOutGraphs();
    m_view.redraw();
    if (!measurement) {
        m_status.ShowReferenceLoaded();
        return;
    }
    m_view.showPeakReadout();
    m_view.showRmsReadout();
    m_status.ShowDataFileLoaded();
    m_view.titleWithFileName();
    m_view.presentDataChanged();
}

void DataFileCommands::ClearReference()
{
    if (!m_state.refPresent)
        return;
    m_state.refPresent = false;
    m_state.ref.ad_dnum = 0;
    m_view.showEmptyGraphs();
    m_status.ClearDetails();
    if (m_state.dataPresent) {
        m_view.redraw();
        ShowResolutionText(m_state, m_status);
    }
}

void DataFileCommands::Save()
{
    if (!m_state.dataPresent) {
        m_messages.ShowNoData();
        return;
    }
    m_view.lockAll();
    save();
    m_view.unlockAll();
}

void DataFileCommands::save()
{
    const QString name =
        chooseSaveName(DataFileFilter(), dataFileNameOrPattern(), WithDataFileSuffix);
    if (name.isEmpty())
        return;
    // The data file in use is the one just chosen, even when the write fails, so that the
    // next automatic save tries it again.
    AutoSaveSettings& autoSave = m_state.autoSave;
    const QString previousName = autoSave.DataFileName;
    autoSave.DataFileName = name;
    m_state.adSettings.sinc3 = m_state.data.sinc3;
    bool declined = false;
    const bool written =
        m_files.SaveDataFile(QString::fromLatin1(kDataFileIdentity), m_state.adSettings,
                             m_state.data, m_state.settings, autoSave, &declined);
    if (declined) {
        // "No" to replacing the file is a cancelled choice: the data is not saved anywhere.
        autoSave.DataFileName = previousName;
        return;
    }
    if (!written) {
        m_messages.ShowDataSaveError();
        return;
    }
    m_state.dataSaved = true;
    m_view.titleWithFileName();
}

void DataFileCommands::NewFile()
{
    // Unsaved data is never discarded without the user's consent, whether or not automatic
    // saving is on: with it on, the data of a failed automatic save is unsaved too.
    if (m_state.dataPresent && !m_state.dataSaved &&
        !activePrompt().askOkCancel(
            ProgramCaption(), QStringLiteral("データを保存していませんが、破棄してもいいですか？"),
            PromptIcon::Warning))
        return;
    const QString name =
        chooseSaveName(NewDataFileFilter(), dataFileNameOrPattern(), [](const QString& answer) {
            return WithExtensionIfNoDot(answer, DataFileExtension());
        });
    if (name.isEmpty())
        return;
    m_state.autoSave.DataFileName = name;
    m_state.dataPresent = false;
    m_state.dataSaved = false;
    m_view.showEmptyGraphs();
    m_view.emptyReadouts();
    m_status.ClearDetails();
    m_view.titleWithFileName();
    m_view.presentDataChanged();
}

void DataFileCommands::ExportFft()
{
    m_view.lockAll();
    if (m_state.dataPresent) {
        exportFft();
    } else {
        m_messages.ShowNoData();
        m_messages.ShowFftSaveError();
    }
    m_view.unlockAll();
}

void DataFileCommands::exportFft()
{
    const QString& dataFile = m_state.autoSave.DataFileName;
    const QString initialName = dataFile.isEmpty()
                                    ? FftFilePattern()
                                    : PathBeforeFileNameDot(dataFile) + FftFileExtension();
    const QString name = chooseSaveName(FftFileFilter(), initialName, [](const QString& answer) {
        return WithExtensionIfNoDot(answer, FftFileExtension());
    });
    if (name.isEmpty())
        return;
    bool declined = false;
    const bool written = WriteFftFile(m_state, m_files, name, &declined);
    if (declined)
        return;
    // The data file follows the export into its folder, under the export's name (the title
    // is not refreshed).
    m_state.autoSave.DataFileName = PathBeforeFileNameDot(name) + DataFileExtension();
    if (!written)
        m_messages.ShowFftSaveError();
}

bool WriteFftFile(const TMeasureState& state, const TmyFile& files, const QString& path,
                  bool* declined)
{
    const AutoSaveSettings record{state.autoSave.fSaveDataFile, path, state.autoSave.StartDateTime};
    return files.SaveFFTFile(QString::fromLatin1(kFftFileIdentity), state.adSettings, state.data,
                             state.settings, record, declined);
}

QByteArray FftFileBytes(const TMeasureState& state, const TmyFile& files,
                        const QString& recordedName)
{
    const AutoSaveSettings record{state.autoSave.fSaveDataFile, recordedName,
                                  state.autoSave.StartDateTime};
    return files.FFTFileBytes(QString::fromLatin1(kFftFileIdentity), state.adSettings, state.data,
                              state.settings, record);
}

} // namespace korvex
