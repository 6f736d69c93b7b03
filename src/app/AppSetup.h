#pragma once

#include <QString>

namespace korvex {

// Where "Korvexini.prf" lives: beside the executable when that folder can be written and
// is not a folder programs are installed to, otherwise in the user's configuration folder.
QString DefaultSettingsPath();

} // namespace korvex
