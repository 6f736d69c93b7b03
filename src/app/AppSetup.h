#pragma once

#include <QString>

namespace korvex {

// Where "Korvexini.prf" lives: beside the executable when that folder can be written and
// is not a folder programs are installed to, otherwise in the user's configuration folder.
QString DefaultSettingsPath();

// Loads Qt's own Japanese texts (qt6-translations-l10n) so the standard dialogs and buttons
// (file, colour, print and page set-up dialogs, OK/Cancel, Yes/No) speak Japanese like the
// rest of the program, whatever the system's locale. False when they are not installed; the
// dialogs are then in English.
bool InstallJapaneseQtTexts();

} // namespace korvex
