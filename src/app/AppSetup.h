// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace korvex {

// Where "Korvexini.prf" lives: beside the executable when it runs from its build folder (the
// folder CMake built it in, holding CMakeCache.txt), otherwise, for every installed copy, in
// the user's configuration folder ($XDG_CONFIG_HOME/Korvex, ~/.config/Korvex by default).
QString DefaultSettingsPath();
QString SettingsPathFor(const QString& programFolder);

// The window's icon and the desktop file it belongs to, so that task bars and docks show
// Korvex's icon and group its windows with the menu entry.
void SetProgramIdentity();

// Loads Qt's own Japanese texts (qt6-translations-l10n) so the standard dialogs and buttons
// (file, colour, print and page set-up dialogs, OK/Cancel, Yes/No) speak Japanese like the
// rest of the program, whatever the system's locale. False when they are not installed; the
// dialogs are then in English.
bool InstallJapaneseQtTexts();

} // namespace korvex
