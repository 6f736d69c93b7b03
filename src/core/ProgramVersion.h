// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace korvex {

// The program's name and version as the version box shows them; the version is the project
// version of the build ("v1.2").
constexpr const char* kProductName = "Korvex";
QString ProductVersion();

// "Korvex v1.2", followed by " (commit 0123456789ab)" when the build knows its commit: the
// answer to --version of both programs.
QString VersionLine();

} // namespace korvex
