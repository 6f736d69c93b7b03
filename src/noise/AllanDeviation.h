// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvex {

// One point of the Allan deviation.
struct AllanPoint
{
    int64_t averagingSamples = 0; // m: tau = m / rate
    double tauSeconds = 0.0;
    double deviationV = 0.0;
    int64_t terms = 0; // second differences averaged
    bool every = true; // false where the differences start every stride-th sample only
};

// The overlapping Allan deviation of the samples at octave-spaced averaging lengths m = 1, 2,
// 4, ..., streaming in bounded memory:
//   sigma²(m) = sum over j of (x[j+2m] - 2 x[j+m] + x[j])² / (2 m² (N - 2m + 1)),
// with x the running sum of the codes (exact in 64 bits) and N the samples. The lengths up to
// 2^exactOctaves take every start j from a buffer of the last 2^(exactOctaves+1) running sums.
// A longer m = 2^(exactOctaves+s) takes the starts j that are multiples of 2^s, from a ring of
// running sums kept at that stride: 2^exactOctaves starts per m, so the estimate differs from
// the fully overlapping one by far less than its own statistical spread, while each octave
// costs one ring of 2^(exactOctaves+2) sums however long the stream. Running sums never cross
// a restart: each contiguous stretch adds its own differences, and the lengths reported go up
// to a tenth of the longest stretch.
class OverlappingAllanDeviation
{
public:
    static constexpr int kDefaultExactOctaves = 14;

    explicit OverlappingAllanDeviation(int exactOctaves = kDefaultExactOctaves);

    void clear();
    // A new contiguous stretch starts with the next sample.
    void restart();
    void add(const int32_t* codes, int32_t count);

    int64_t longestStretch() const;
    // The octaves from m = 1 to a tenth of the longest stretch, in volts.
    std::vector<AllanPoint> points(double sampleRateHz, double voltsPerCode) const;

private:
    // Running sums at a stride of 2^s samples for the octave m = 2^(exactOctaves+s).
    struct StrideLevel
    {
        std::vector<int64_t> ring;
        int64_t pushed = 0;
    };
    struct OctaveSums
    {
        double squares = 0.0;
        int64_t terms = 0;
    };

    void computeExactOctaves(int64_t from, int64_t to);
    void feedStrideLevels(int64_t from, int64_t to);
    void pushToLevel(size_t s, int64_t sum);
    OctaveSums& octave(size_t index);

    int m_exactOctaves;
    int64_t m_history;  // running sums the exact octaves look back over: 2^(exactOctaves+1)
    int64_t m_ringSize; // 2^(exactOctaves+2)
    // Running sums of the stretch from sample m_bufferStart on, m_filled of them.
    std::vector<int64_t> m_buffer;
    int64_t m_bufferStart = 0;
    int64_t m_filled = 0;
    std::vector<StrideLevel> m_levels; // index s - 1
    std::vector<OctaveSums> m_octaves; // index log2(m)
    int64_t m_stretch = 0;             // samples of the present stretch
    int64_t m_longest = 0;
};

} // namespace korvex
