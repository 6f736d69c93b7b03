// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metrics/SignalMetrics.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korvex {

// The figures of one block of a trend.
struct TrendPoint
{
    double startSeconds = 0.0; // the block's first sample on the stream's time axis
    int64_t sampleCount = 0;
    double meanV = 0.0;
    double rmsV = 0.0; // standard deviation about the block's mean
    // From the metrics, where the block's first power-of-two samples hold a measurable tone.
    std::optional<double> toneHz;
    std::optional<double> toneVrms;
    std::optional<double> snrDb;
    std::optional<double> thdDb;
};

// The mean, noise and tone of consecutive blocks of a chosen length (a second by default).
// The tone comes from the metrics of the largest power of two of samples (up to 2^18) at the
// start of each block, so its cost stays a fixed share of the samples. Blocks run on across
// a restart: the few samples lost there change neither a mean nor a spread, but a block whose
// tone samples a restart cuts has no tone figures. The last, partial block is closed by
// finish().
class TrendBlocks
{
public:
    static constexpr double kDefaultBlockSeconds = 1.0;

    // False for a rate or length that gives no block of two samples.
    bool begin(double sampleRateHz, double blockSeconds, double voltsPerCode);
    void add(int64_t firstIndex, const int32_t* codes, const double* volts, int32_t count);
    void restart();
    void finish() { close(); }

    const std::vector<TrendPoint>& points() const { return m_points; }
    int64_t blockSamples() const { return m_blockSamples; }

private:
    void close();

    double m_rate = 0.0;
    double m_voltsPerCode = 0.0;
    int64_t m_blockSamples = 0;
    int32_t m_toneSamples = 0;
    std::vector<TrendPoint> m_points;
    // The block being gathered; its sums are taken about its first sample.
    int64_t m_inBlock = 0;
    int64_t m_blockFirstIndex = 0;
    double m_reference = 0.0;
    double m_sum = 0.0;
    double m_squares = 0.0;
    bool m_toneContiguous = true;
    std::vector<int32_t> m_toneCodes;
    std::vector<float> m_toneVolts;
    SignalMetricsAnalyser m_metrics;
};

} // namespace korvex
