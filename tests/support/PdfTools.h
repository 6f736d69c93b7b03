// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace korvex::test {

// What poppler's tools say about a PDF file: pdfinfo's summary, pdftotext's text, or
// pdftoppm's grey picture at a resolution (as PGM bytes). Empty when the tool failed.
inline QByteArray RunTool(const char* program, const QStringList& arguments)
{
    QProcess process;
    process.start(QString::fromLatin1(program), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

inline QString PdfInfo(const QString& pdf)
{
    return QString::fromUtf8(RunTool(KORVEX_PDFINFO, {pdf}));
}

inline QString PdfText(const QString& pdf)
{
    return QString::fromUtf8(RunTool(KORVEX_PDFTOTEXT, {pdf, QStringLiteral("-")}));
}

inline QByteArray PdfPicture(const QString& pdf, int dotsPerInch)
{
    return RunTool(KORVEX_PDFTOPPM, {QStringLiteral("-gray"), QStringLiteral("-r"),
                                     QString::number(dotsPerInch), pdf});
}

} // namespace korvex::test
