// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace korvex::bench {

// The usual console table, plus the median real and CPU time of every benchmark run with
// repetitions, kept for the summary a benchmark program prints against its reference. On a
// machine shared with other work the CPU time of a single-threaded computation is the steadier
// figure; the real time also counts the time others ran.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    // Function name, then arguments ("" for a benchmark registered without arguments), to the
    // median in the benchmark's own time unit.
    using Medians = std::map<std::string, std::map<std::string, double>>;

    void ReportRuns(const std::vector<Run>& runs) override;

    const Medians& medians() const { return m_medians; }

    // NaN for a benchmark that did not run (filtered out, or without repetitions), so its
    // figures and ratios print as nan rather than as a plausible number.
    double median(const std::string& function, const std::string& args = {}) const;
    double cpuMedian(const std::string& function, const std::string& args = {}) const;

private:
    Medians m_medians;
    Medians m_cpuMedians;
};

} // namespace korvex::bench
