#include "core/ProgramVersion.h"

#include "core/BuildCommit.h"

namespace korvex {

QString VersionLine()
{
    QString line =
        QStringLiteral("%1 %2").arg(QLatin1String(kProductName), QLatin1String(kProductVersion));
    if (kBuildCommit[0] != '\0')
        line += QStringLiteral(" (commit %1)").arg(QLatin1String(kBuildCommit));
    return line;
}

} // namespace korvex
