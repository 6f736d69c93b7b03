// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/DataFileCommands.h"

#include "app/measurement/CommandView.h"
#include "app/measurement/RecordingLoading.h"
#include "app/measurement/StatusDetails.h"
#include "app/measurement/UnsavedData.h"
#include "core/FileNameRules.h"
#include "core/MeasureState.h"
#include "files/FileIdentities.h"
#include "files/SettingsSections.h"
#include "files/TmyFile.h"
#include "files/WriteFailure.h"
#include "messages/FileFilters.h"
#include "messages/NameRefusal.h"
#include "messages/Prompt.h"
#include "messages/TmyMessage.h"
#include "messages/TmyStatus.h"
#include "recording/InputFiles.h"

#include <QFileInfo>

namespace korvex {
namespace {

// Asks for the name of a file to write. The dialog's answer gets the command's extension by
// `nameRule`; a name the program's files cannot hold in code page 932 is refused there, as a
// cancelled choice is. Empty when there is no name to go on with.
template <typename NameRule>
QString chooseSaveName(const QString& caption, const QString& filter, const QString& initialName,
                       NameRule nameRule)
{
    const QString answer = activePrompt().saveFileName(filter, initialName, caption);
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

QString DataFileCommands::fileToOpenFirst() const
{
    // The data file in use may not exist (yet): chosen for the next measurement, or named
    // after an FFT export. The dialog then starts in its folder rather than offer it.
    const QString& name = m_state.autoSave.DataFileName;
    if (name.isEmpty() || QFileInfo(name).isFile())
        return dataFileNameOrPattern();
    const QFileInfo folder(QFileInfo(name).absolutePath());
    return folder.isDir() ? folder.filePath() + QLatin1Char('/') : DataFilePattern();
}

void DataFileCommands::Load(LoadTarget target)
{
    m_view.lockAll();
    const QString path = activePrompt().openFileName(
        DataFileFilter(), fileToOpenFirst(),
        target == LoadTarget::Measurement ? DataLoadCaption() : ReferenceLoadCaption());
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

void DataFileCommands::LoadRecordingFrom(const QString& path, double fromSeconds)
{
    m_view.lockAll();
    load(path, LoadTarget::Measurement, fromSeconds);
    m_view.unlockAll();
}

void DataFileCommands::load(const QString& path, LoadTarget target, double fromSeconds)
{
    if (IsSoundFileName(path)) {
        // A recording gives a window of the present data count.
        RecordingWindowRequest request;
        request.fromSeconds = fromSeconds;
        request.count = m_state.settings.DataCountMax;
        QString error;
        if (!LoadRecordingWindow(path, request, target, m_state, m_fft, error)) {
            activePrompt().message(
                ProgramCaption(),
                QStringLiteral("記録ファイルを読み込めません。\n%1: %2").arg(path, error),
                PromptIcon::Error);
            return;
        }
    } else if (!LoadDataSet(path, target, m_state, m_files, m_fft)) {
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
    m_view.showTitle();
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
    const QString name = chooseSaveName(DataSaveCaption(), DataFileFilter(),
                                        dataFileNameOrPattern(), WithDataFileSuffix);
    if (name.isEmpty())
        return;
    // The chosen name becomes the data file in use only once the data is in it: a declined
    // or failed write leaves the name, the title and so the settings file written at exit as
    // they were, and later automatic saves do not go to a place that cannot take them.
    AutoSaveSettings& autoSave = m_state.autoSave;
    const QString previousName = autoSave.DataFileName;
    autoSave.DataFileName = name;
    m_state.adSettings.sinc3 = m_state.data.sinc3;
    bool declined = false;
    const bool written =
        m_files.SaveDataFile(QString::fromLatin1(kDataFileIdentity), m_state.adSettings,
                             m_state.data, m_state.settings, autoSave, &declined);
    if (declined || !written) {
        autoSave.DataFileName = previousName;
        if (!declined)
            m_messages.ShowDataSaveError(name, WriteFailureReason(name));
        return;
    }
    m_state.dataSaved = true;
    m_state.dataFileOfData = name;
    m_view.showTitle();
}

void DataFileCommands::NewFile()
{
    if (!MayDiscardUnsavedData(m_state))
        return;
    const QString name = chooseSaveName(
        NewFileCaption(), NewDataFileFilter(), dataFileNameOrPattern(),
        [](const QString& answer) { return WithExtensionIfNoDot(answer, DataFileExtension()); });
    if (name.isEmpty())
        return;
    m_state.autoSave.DataFileName = name;
    m_state.dataPresent = false;
    m_state.dataSaved = false;
    m_state.data.ad_dnum = 0;
    m_view.showEmptyGraphs();
    m_view.emptyReadouts();
    m_status.ClearDetails();
    m_view.showTitle();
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
    const QString name =
        chooseSaveName(FftExportCaption(), FftFileFilter(), initialName, [](const QString& answer) {
            return WithExtensionIfNoDot(answer, FftFileExtension());
        });
    if (name.isEmpty())
        return;
    bool declined = false;
    const bool written = WriteFftFile(m_state, m_files, name, &declined);
    if (declined)
        return;
    if (!written) {
        m_messages.ShowFftSaveError(name, WriteFailureReason(name));
        return;
    }
    // The data file follows a written export into its folder, under the export's name. The
    // title keeps naming the file that holds the data.
    m_state.autoSave.DataFileName = PathBeforeFileNameDot(name) + DataFileExtension();
}

bool WriteFftFile(const TMeasureState& state, const TmyFile& files, const QString& path,
                  bool* declined)
{
    AutoSaveSettings record = state.autoSave;
    record.DataFileName = path;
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
