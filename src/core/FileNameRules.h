#pragma once

#include <QString>

namespace korvex {

// The name a chosen file gets: `extension` (".DTA", ".prf", ".FFT") is appended when the file
// name itself, the part after the last path separator, holds no ".". Dots in folder names
// (a home folder "first.last", "~/.local") do not count, so a file chosen in such a folder
// still gets its extension; a name that has a dot of its own is kept as it is.
QString WithExtensionIfNoDot(const QString& path, const QString& extension);

} // namespace korvex
