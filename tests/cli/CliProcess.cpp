// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliProcess.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace korvex::test {

CliRun RunKorvexCli(const QStringList& arguments, const CliRunOptions& options)
{
    constexpr int kGenerousBoundMs = 600000;
    QProcess process;
    process.setProcessEnvironment(options.environment);
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    if (!options.outputFile.isEmpty())
        process.setStandardOutputFile(options.outputFile);
    process.start(QStringLiteral(KORVEX_CLI), arguments);
    process.write(options.input);
    process.closeWriteChannel();
    // waitForFinished also gives up when the tool stops reading its input before the end (a
    // write error here, not its failure): wait for the process itself.
    QElapsedTimer waited;
    waited.start();
    while (process.state() != QProcess::NotRunning && waited.elapsed() < kGenerousBoundMs) {
        if (!process.waitForFinished(1000))
            QThread::msleep(10);
    }
    CliRun run;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.outBytes = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.outBytes);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace korvex::test
