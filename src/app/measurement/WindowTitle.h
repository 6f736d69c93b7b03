// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace korvex {

class TMeasureState;

// The main window's title: "Korvex : " and the name of the file that holds the present data.
// Data in no file shows "無題" (untitled) behind a leading "*", as desktop programs mark unsaved
// work. Without data the title names the file the next measurement will be saved to when
// automatic saving is on, else "無題".
QString MainWindowTitle(const TMeasureState& state);

} // namespace korvex
