// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileProblem.h"

namespace korvex {

QString FileProblem::Describe() const
{
    QString text;
    if (line > 0)
        text = QStringLiteral("line %1").arg(line);
    if (!key.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1Char('"') + key +
                QLatin1Char('"');
    // The colon follows only when a line number or key was written, so a problem with neither
    // reads as the bare rule.
    if (!text.isEmpty())
        text += QStringLiteral(": ");
    text += rule;
    // The test is isNull, not isEmpty, so a found value that was set to an empty string still
    // shows as (found "").
    if (!found.isNull())
        text += QStringLiteral(" (found \"%1\")").arg(found);
    return text;
}

QString SelectableCountsRule()
{
    return QStringLiteral("one of 1024, 2048, 4096, ... 262144 is expected");
}

} // namespace korvex
