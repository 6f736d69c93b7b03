#pragma once

#include <QString>

namespace korvex {

// The program's name and version as the version box shows them.
constexpr const char* kProductName = "Korvex";
constexpr const char* kProductVersion = "v1.1";

// "Korvex v1.1", followed by " (commit 0123456789ab)" when the build knows its commit: the
// answer to --version of both programs.
QString VersionLine();

} // namespace korvex
