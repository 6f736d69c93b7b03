// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/WindowTitle.h"

#include "core/MeasureState.h"
#include "core/TextFunctions.h"
#include "messages/Prompt.h"

namespace korvex {

QString MainWindowTitle(const TMeasureState& state)
{
    const QString untitled = QStringLiteral("無題");
    const QString separator = QStringLiteral(" : ");
    if (state.dataPresent) {
        // Data that is unsaved, or saved with no recorded file name, gets "*" and the untitled
        // name, for example "*Korvex : 無題".
        if (!state.dataSaved || state.dataFileOfData.isEmpty())
            return QLatin1Char('*') + ProgramCaption() + separator + untitled;
        return ProgramCaption() + separator + FileNameOf(state.dataFileOfData);
    }
    const AutoSaveSettings& autoSave = state.autoSave;
    // Without data, the automatic save file is shown only when automatic saving is on and a file
    // name is set; otherwise the title is untitled without "*".
    if (autoSave.fSaveDataFile && !autoSave.DataFileName.isEmpty())
        return ProgramCaption() + separator + FileNameOf(autoSave.DataFileName);
    return ProgramCaption() + separator + untitled;
}

} // namespace korvex
