// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

namespace korvex::bench {

// Runs the registered benchmarks with their repetitions in random order, unless the command
// line says otherwise, so that a load from elsewhere on the machine falls on Korvex and its
// reference alike.
void RunInterleaved(int argc, char** argv, benchmark::BenchmarkReporter& reporter);

} // namespace korvex::bench
