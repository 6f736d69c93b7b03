// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliProcess.h"

#include <QProcess>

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
    CliRun run;
    if (!process.waitForFinished(kGenerousBoundMs))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.outBytes = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.outBytes);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace korvex::test
