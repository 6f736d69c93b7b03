// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/UnsavedData.h"

#include "core/MeasureState.h"
#include "messages/Prompt.h"

namespace korvex {

bool MayDiscardUnsavedData(const TMeasureState& state)
{
    // Asked whether or not automatic saving is on: the data of a failed or declined automatic
    // save is unsaved too.
    if (!state.dataPresent || state.dataSaved)
        return true;
    return activePrompt().askOkCancel(
        ProgramCaption(), QStringLiteral("データを保存していませんが、破棄してもいいですか？"),
        PromptIcon::Warning);
}

} // namespace korvex
