// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TFormMain.h"
#include "app/measurement/DataFileCommands.h"
#include "app/measurement/MeasurementRun.h"
#include "app/measurement/SettingsFileCommands.h"
#include "core/FileNameRules.h"
#include "graphs/TGraph_FFT.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

// The commands of the file, data, reference and settings-file menus, and files handed to the
// window by a drop or by the program's caller.

namespace korvex {
namespace {

// The one local file a drag carries, or an empty text.
QString droppedFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    return urls.size() == 1 && urls.front().isLocalFile() ? urls.front().toLocalFile() : QString();
}

} // namespace

void TFormMain::MenuFileNewClick()
{
    m_dataFiles->NewFile();
}

void TFormMain::MenuDataLoadClick()
{
    m_dataFiles->Load(LoadTarget::Measurement);
}

void TFormMain::MenuDataSaveClick()
{
    m_dataFiles->Save();
}

void TFormMain::MenuTextSaveClick()
{
    m_dataFiles->ExportFft();
}

void TFormMain::MenuRefLoadFileClick()
{
    m_dataFiles->Load(LoadTarget::Reference);
    showSpectrumData();
}

void TFormMain::MenuRefClearClick()
{
    m_dataFiles->ClearReference();
    showSpectrumData();
}

void TFormMain::MenuOpenSettingFileClick()
{
    m_settingsFiles->Load();
}

void TFormMain::MenuSaveSettingFileClick()
{
    m_settingsFiles->Save();
}

void TFormMain::openFile(const QString& path)
{
    if (m_creationFailed || path.isEmpty())
        return;
    if (m_state.firstIdle) {
        // The settings file of the first idle pass would replace what the file brings.
        m_fileToOpen = path;
        return;
    }
    if (!mayOpenFile())
        return;
    // The data file name is kept as the file's full path, for the title and the next save.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (HasSettingsFileExtension(absolute))
        m_settingsFiles->LoadFile(absolute);
    else
        m_dataFiles->LoadFile(absolute, LoadTarget::Measurement);
}

// Only when the menus could be used: never during a measurement, while the unit is being set
// up or while a command or any modal box is under way.
bool TFormMain::mayOpenFile() const
{
    return !m_state.measuring && !m_run->starting() && !m_locked &&
           !QApplication::activeModalWidget();
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_state.firstIdle && mayOpenFile() && !droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent* event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openFile(path);
}

void TFormMain::lockAll()
{
    m_locked = true;
    MeasureStartBtn->setEnabled(false);
    setBusySetEnabled(false);
}

void TFormMain::unlockAll()
{
    MeasureStartBtn->setEnabled(true);
    setBusySetEnabled(true);
    MeasureStartBtn->setFocus();
    m_locked = false;
}

void TFormMain::focusWindow()
{
    activateWindow();
}

void TFormMain::showEmptyGraphs()
{
    // The axis texts follow what is left: the waveform's ranges and time span are those of
    // the data still present, or the empty ones.
    layOutGraphs();
    m_graph->CopyToScreen();
}

} // namespace korvex
