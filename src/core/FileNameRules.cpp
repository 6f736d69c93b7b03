// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileNameRules.h"

#include <QDir>

namespace korvex {
namespace {

// Where the file name begins: after the last path separator.
int fileNameStart(const QString& path)
{
    // No separator gives -1 + 1 = 0, so the whole path is the file name; a trailing separator
    // gives the path's length, an empty name.
    return path.lastIndexOf(QDir::separator()) + 1;
}

} // namespace

QString WithExtensionIfNoDot(const QString& path, const QString& extension)
{
    // The search starts at the file name, so "/home/a.b/run" with ".DTA" gives
    // "/home/a.b/run.DTA".
    if (path.indexOf(QLatin1Char('.'), fileNameStart(path)) >= 0)
        return path;
    return path + extension;
}

QString WithDataFileSuffix(const QString& path)
{
    const QString suffix = DataFileExtension();
    return path.endsWith(suffix, Qt::CaseSensitive) ? path : path + suffix;
}

QString PathBeforeFileNameDot(const QString& path)
{
    const int dot = path.indexOf(QLatin1Char('.'), fileNameStart(path));
    return dot < 0 ? path : path.left(dot);
}

bool HasSettingsFileExtension(const QString& path)
{
    // A file named just ".prf" counts too, since its name ends that way.
    return path.mid(fileNameStart(path)).endsWith(SettingsFileExtension(), Qt::CaseInsensitive);
}

} // namespace korvex
