// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/WindowTitle.h"

#include "core/MeasureState.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

// Checks MainWindowTitle against a table of measurement states. In these cases the title names the
// file the data was saved to or loaded from, or, while there is no data yet, the name chosen for
// automatic saving of the next run. A leading asterisk marks data that is present but unsaved.
// Each case fills a fresh TMeasureState with the five values it varies, and any failure is
// labelled with the case's description.
TEST(WindowTitle, NamesOnlyTheFileThatHoldsTheData)
{
    struct Case
    {
        const char* what;
        bool dataPresent;
        bool dataSaved;
        const char* dataFile; // the file that holds the data
        bool autoSave;
        const char* chosenName; // DataFileName
        const char* title;
    };
    const Case cases[] = {
        {"start, no file", false, false, "", false, "", "Korvex : 無題"},
        {"next run saved automatically", false, false, "", true, "/d/run.DTA", "Korvex : run.DTA"},
        {"a name chosen, not saved to", false, false, "", false, "/d/next.DTA", "Korvex : 無題"},
        {"automatic saving without a name", false, false, "", true, "", "Korvex : 無題"},
        {"saved or loaded", true, true, "/d/run.DTA", false, "/d/run.DTA", "Korvex : run.DTA"},
        {"saved, then an export moved the name", true, true, "/d/run.DTA", false, "/d/export.DTA",
         "Korvex : run.DTA"},
        {"measured, not saved", true, false, "", false, "", "*Korvex : 無題"},
        {"automatic save failed or declined", true, false, "", true, "/d/run.DTA",
         "*Korvex : 無題"},
    };
    for (const Case& c : cases) {
        TMeasureState state;
        state.dataPresent = c.dataPresent;
        state.dataSaved = c.dataSaved;
        state.dataFileOfData = QString::fromUtf8(c.dataFile);
        // fSaveDataFile is an int flag, so the bool becomes 1 or 0.
        state.autoSave.fSaveDataFile = c.autoSave ? 1 : 0;
        state.autoSave.DataFileName = QString::fromUtf8(c.chosenName);
        EXPECT_EQ(MainWindowTitle(state), QString::fromUtf8(c.title)) << c.what;
    }
}

} // namespace
} // namespace korvex
