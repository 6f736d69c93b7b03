// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace korvex {

// korvex-cli noise IN (.DTA|.flac|.wav) [--band F1:F2] [--allan] [--trend SECONDS]
// [--histogram OUT.csv] [--json]: the noise and drift figures of a file. `arguments` are those
// after "noise"; answers the exit code.
int NoiseCommand(const QStringList& arguments);

// The command's part of --help.
QString NoiseUsage();

} // namespace korvex
