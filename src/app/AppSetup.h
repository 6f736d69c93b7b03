#pragma once

#include <QString>

namespace korvex {

// The main window's design font, "ＭＳ Ｐゴシック" at 12 pixels, drawn with IPAPGothic, its
// metric-compatible stand-in on Linux. Installed as the application font.
void InstallDesignFont();

// Where "Korvexini.prf" lives: beside the executable when that folder can be written,
// otherwise in the user's configuration folder.
QString DefaultSettingsPath();

} // namespace korvex
