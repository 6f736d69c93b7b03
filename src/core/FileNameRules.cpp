#include "core/FileNameRules.h"

#include <QDir>

namespace korvex {

QString WithExtensionIfNoDot(const QString& path, const QString& extension)
{
    const int fileNameStart = path.lastIndexOf(QDir::separator()) + 1;
    if (path.indexOf(QLatin1Char('.'), fileNameStart) >= 0)
        return path;
    return path + extension;
}

} // namespace korvex
