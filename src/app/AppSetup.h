#pragma once

#include <QString>

namespace korvex {

// Where "Korvexini.prf" lives: beside the executable when that folder can be written,
// otherwise in the user's configuration folder.
QString DefaultSettingsPath();

} // namespace korvex
