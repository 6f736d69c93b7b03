// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextFunctions.h"

#include <QDateTime>
#include <QDir>

namespace korvex {
namespace {

const QChar kSeparator = QDir::separator();

} // namespace

QString FileNameOf(const QString& path)
{
    const int last = path.lastIndexOf(kSeparator);
    if (last < 0)
        return {};
    return path.mid(last + 1);
}

void StripCRLF(QString& text)
{
    text.remove(QChar('\r'));
    text.remove(QChar('\n'));
}

QString ShortenPath(const QString& path, int maximum)
{
    QString text = path;
    while (maximum > 0 && text.size() > maximum) {
        const int separators = text.count(kSeparator);
        if (separators >= 3) {
            // Keep up to the second separator, drop everything up to and including the third.
            const int second = text.indexOf(kSeparator, text.indexOf(kSeparator) + 1);
            const int third = text.indexOf(kSeparator, second + 1);
            text = text.left(second + 1) + QStringLiteral("...") + text.mid(third + 1);
        } else if (separators == 2) {
            const int first = text.indexOf(kSeparator);
            const int second = text.indexOf(kSeparator, first + 1);
            text = text.left(first + 1) + QStringLiteral("...") + text.mid(second + 1);
        } else {
            const QString shorter = text.left(3) + QStringLiteral("...") + text.mid(10);
            // With no folder left to drop, the head-and-ellipsis form cannot go below six
            // characters; a smaller maximum gets a plain cut instead of an endless loop.
            if (shorter.size() >= text.size())
                return text.left(maximum);
            text = shorter;
        }
    }
    return text;
}

QString TextBeforeDot(const QString& text)
{
    const int dot = text.indexOf(QChar('.'));
    return dot < 0 ? text : text.left(dot);
}

QString HexDigit(int32_t value)
{
    const int low = value & 0xFF;
    if (low < 10)
        return QString(QChar('0' + low));
    if (low < 16)
        return QString(QChar('A' + low - 10));
    return QStringLiteral("X");
}

QString FormatPicture(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString CurrentDateTimeText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

} // namespace korvex
