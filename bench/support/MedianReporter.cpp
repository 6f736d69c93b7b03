// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MedianReporter.h"

#include <cmath>

namespace korvex::bench {

// Google Benchmark calls this with each group of finished runs. The console table is printed
// first, then only the "median" aggregate rows are kept, and those exist only for a benchmark run
// with repetitions.
void MedianReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            // Both maps are keyed by function name, then by argument string. A second median for
            // the same pair overwrites the first.
            m_medians[run.run_name.function_name][run.run_name.args] = run.GetAdjustedRealTime();
            m_cpuMedians[run.run_name.function_name][run.run_name.args] = run.GetAdjustedCPUTime();
        }
    }
}

namespace {

// Gives NaN when either the function or its arguments are missing, so a filtered or unrepeated
// benchmark reads as NaN and never as zero.
double Find(const MedianReporter::Medians& medians, const std::string& function,
            const std::string& args)
{
    const auto byArgs = medians.find(function);
    if (byArgs == medians.end())
        return std::nan("");
    const auto found = byArgs->second.find(args);
    return found == byArgs->second.end() ? std::nan("") : found->second;
}

} // namespace

double MedianReporter::median(const std::string& function, const std::string& args) const
{
    return Find(m_medians, function, args);
}

double MedianReporter::cpuMedian(const std::string& function, const std::string& args) const
{
    return Find(m_cpuMedians, function, args);
}

} // namespace korvex::bench
