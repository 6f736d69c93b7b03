// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace korvex::test {

// What one run of korvex-cli gave: its exit code (-1 when it did not end normally), its
// standard output as bytes and as UTF-8 text, and its standard error.
struct CliRun
{
    int exitCode = -1;
    QByteArray outBytes;
    QString out;
    QString err;
};

struct CliRunOptions
{
    QByteArray input;         // standard input (closed after it)
    QString workingDirectory; // empty: the test's own
    QString outputFile;       // standard output into this file instead of a pipe
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

// Runs the korvex-cli this test was built with and waits for its end (a busy machine may take
// long; the bound only keeps a hung tool from hanging the suite).
CliRun RunKorvexCli(const QStringList& arguments, const CliRunOptions& options = {});

} // namespace korvex::test
