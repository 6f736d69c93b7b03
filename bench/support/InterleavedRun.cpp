// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/InterleavedRun.h"

#include <string>
#include <vector>

namespace korvex::bench {

void RunInterleaved(int argc, char** argv, benchmark::BenchmarkReporter& reporter)
{
    // Put first, so that a flag given on the command line comes later and wins.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

} // namespace korvex::bench
