#pragma once

#include <QString>

namespace korvex {

// The design font of every window, "ＭＳ Ｐゴシック" at 12 pixels, drawn with IPAGothic, whose
// half-width characters have the design font's width on Linux. The substitution is
// registered once for the whole application and the font installed as the application font.
void InstallDesignFont();

// Where "Korvexini.prf" lives: beside the executable when that folder can be written,
// otherwise in the user's configuration folder.
QString DefaultSettingsPath();

} // namespace korvex
