// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/TFormFFTSetting.h"

#include "core/FileNameRules.h"
#include "core/TextFunctions.h"
#include "messages/FileFilters.h"
#include "messages/NameRefusal.h"
#include "messages/Prompt.h"

#include <QCheckBox>
#include <QLineEdit>

// Automatic saving: the choice of the data file and its check box.

namespace korvex {
namespace {

constexpr int kShownNameLength = 32;

} // namespace

bool TFormFFTSetting::chooseDataFile()
{
    const QString start =
        m_workAutoSave.DataFileName.isEmpty() ? DataFilePattern() : m_workAutoSave.DataFileName;
    const QString answer =
        activePrompt().saveFileName(DataFileFilter(), start, AutoSaveFileCaption());
    if (answer.isEmpty())
        return false;
    // The settings file keeps the name in code page 932.
    const QString name = WithExtensionIfNoDot(answer, DataFileExtension());
    if (!AcceptStorableName(name, m_isStorableName))
        return false;
    m_chosenName = name;
    m_workAutoSave.DataFileName = name;
    showChosenName();
    return true;
}

void TFormFFTSetting::showChosenName()
{
    EditFileName->setText(ShortenPath(m_chosenName, kShownNameLength));
}

void TFormFFTSetting::FileBtnClick()
{
    if (!chooseDataFile())
        return;
    m_ignoreNextSaveClick = true;
    CheckSaveData->setChecked(true);
}

void TFormFFTSetting::CheckSaveDataClick()
{
    if (m_ignoreNextSaveClick) {
        m_ignoreNextSaveClick = false;
        return;
    }
    // Unticking keeps the chosen name for a later tick.
    if (!CheckSaveData->isChecked())
        return;
    if (!m_chosenName.isEmpty()) {
        showChosenName();
        return;
    }
    if (!chooseDataFile())
        CheckSaveData->setChecked(false);
}

} // namespace korvex
