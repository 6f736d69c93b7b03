// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ProgramVersion.h"

#include "core/BuildCommit.h"
#include "core/ProjectVersion.h"

namespace korvex {

QString ProductVersion()
{
    return QStringLiteral("v") + QLatin1String(kProjectVersion);
}

QString VersionLine()
{
    QString line = QStringLiteral("%1 %2").arg(QLatin1String(kProductName), ProductVersion());
    // An empty kBuildCommit means the build knows no commit, so the line stays "Korvex v1.2" with
    // nothing after it.
    if (kBuildCommit[0] != '\0')
        line += QStringLiteral(" (commit %1)").arg(QLatin1String(kBuildCommit));
    return line;
}

} // namespace korvex
