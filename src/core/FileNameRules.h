// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace korvex {

// The extensions of the program's files.
inline QString DataFileExtension()
{
    return QStringLiteral(".DTA");
}
inline QString SettingsFileExtension()
{
    return QStringLiteral(".prf");
}
inline QString FftFileExtension()
{
    return QStringLiteral(".FFT");
}

// The name a chosen file gets: `extension` (".DTA", ".prf", ".FFT") is appended when the file
// name itself, the part after the last path separator, holds no ".". Dots in folder names
// (a home folder "first.last", "~/.local") do not count, so a file chosen in such a folder
// still gets its extension; a name that has a dot of its own is kept as it is.
QString WithExtensionIfNoDot(const QString& path, const QString& extension);

// The name a data file is saved under: ".DTA" is appended unless the name already ends with
// exactly ".DTA" (the test is case-sensitive, so run.dta becomes run.dta.DTA).
QString WithDataFileSuffix(const QString& path);

// The path with its file name cut at the file name's first "." (a.b.FFT gives a); the whole
// path when the file name has none. Dots in folder names do not count, so the cut never
// moves the file to another folder.
QString PathBeforeFileNameDot(const QString& path);

// Whether a file to open is a settings file: its file name ends in ".prf", in any case.
bool HasSettingsFileExtension(const QString& path);

} // namespace korvex
