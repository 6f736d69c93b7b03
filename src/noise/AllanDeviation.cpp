// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise/AllanDeviation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvex {
namespace {

// Running sums appended between two shifts of the exact octaves' buffer.
constexpr int64_t kChunk = int64_t{1} << 16;
// Strides beyond any stream Korvex can hold (2^40 samples at the exact octaves' default).
constexpr size_t kMostStrideLevels = 40;

} // namespace

// The octave count is clamped to 1 .. 20; at the default 14 the buffer keeps 32768 running sums
// and each stride ring holds 65536.
OverlappingAllanDeviation::OverlappingAllanDeviation(int exactOctaves)
    : m_exactOctaves(std::clamp(exactOctaves, 1, 20)),
      m_history(int64_t{1} << (m_exactOctaves + 1)), m_ringSize(int64_t{1} << (m_exactOctaves + 2))
{
    clear();
}

void OverlappingAllanDeviation::clear()
{
    m_octaves.clear();
    m_longest = 0;
    m_stretch = 0;
    restart();
}

void OverlappingAllanDeviation::restart()
{
    // The stretch that ends is folded into the longest before it is reset, so points() still
    // limits the lengths by it.
    m_longest = std::max(m_longest, m_stretch);
    m_stretch = 0;
    // The buffer holds the kept history plus one chunk of new sums, so each shift in add frees
    // exactly kChunk places.
    m_buffer.assign(static_cast<size_t>(m_history + kChunk), 0);
    m_bufferStart = 0;
    m_filled = 1; // x[0] = 0: the sum of no samples
    // The stride rings hold the ended stretch's running sums. Each ring is rebuilt from x[0] once
    // the new stretch reaches its stride, while the octave totals carry over.
    m_levels.clear();
}

int64_t OverlappingAllanDeviation::longestStretch() const
{
    return std::max(m_longest, m_stretch);
}

OverlappingAllanDeviation::OctaveSums& OverlappingAllanDeviation::octave(size_t index)
{
    if (m_octaves.size() <= index)
        m_octaves.resize(index + 1);
    return m_octaves[index];
}

void OverlappingAllanDeviation::add(const int32_t* codes, int32_t count)
{
    const auto capacity = static_cast<int64_t>(m_buffer.size());
    int64_t done = 0;
    while (done < count) {
        // A full buffer keeps its last m_history sums at its front, 2^(exactOctaves+1) samples
        // back. That is as far as the longest exact octave's x[k - 2m] reaches.
        if (m_filled == capacity) {
            // Keep the running sums the longest exact octave still looks back to.
            std::memmove(m_buffer.data(), m_buffer.data() + (m_filled - m_history),
                         static_cast<size_t>(m_history) * sizeof(int64_t));
            m_bufferStart += m_filled - m_history;
            m_filled = m_history;
        }
        const int64_t n = std::min<int64_t>(count - done, capacity - m_filled);
        int64_t* x = m_buffer.data() + m_filled;
        // x[-1] is the previous running sum: m_filled is at least 1, from the x[0] = 0 that
        // restart puts in.
        int64_t sum = x[-1];
        for (int64_t i = 0; i < n; ++i) {
            sum += codes[done + i];
            x[i] = sum;
        }
        const int64_t from = m_bufferStart + m_filled;
        m_filled += n;
        computeExactOctaves(from, from + n);
        feedStrideLevels(from, from + n);
        m_stretch += n;
        done += n;
    }
}

void OverlappingAllanDeviation::computeExactOctaves(int64_t from, int64_t to)
{
    const int64_t* x = m_buffer.data();
    for (int o = 0; o <= m_exactOctaves; ++o) {
        const int64_t m = int64_t{1} << o;
        // A second difference ending at sum k needs x[k - 2m], so the first is at k = 2m. Sums up
        // to N give the N - 2m + 1 terms of the formula.
        const int64_t first = std::max(from, 2 * m);
        if (first >= to)
            continue;
        double squares = 0.0;
        for (int64_t k = first - m_bufferStart; k < to - m_bufferStart; ++k) {
            const auto d = static_cast<double>(x[k] - 2 * x[k - m] + x[k - 2 * m]);
            squares += d * d;
        }
        OctaveSums& sums = octave(static_cast<size_t>(o));
        sums.squares += squares;
        sums.terms += to - first;
    }
}

void OverlappingAllanDeviation::feedStrideLevels(int64_t from, int64_t to)
{
    for (size_t s = 1; s <= kMostStrideLevels; ++s) {
        const int64_t stride = int64_t{1} << s;
        // A level starts only once the stream passes its stride. Until then its only multiple is
        // 0, which creation pushes, so no sum is missed.
        if (stride >= to)
            break;
        if (m_levels.size() < s) {
            m_levels.emplace_back();
            pushToLevel(s, 0); // x[0]
        }
        // The first multiple of the stride at or after from: from = 5 and stride 4 give k = 8.
        for (int64_t k = (from + stride - 1) / stride * stride; k < to; k += stride)
            pushToLevel(s, m_buffer[static_cast<size_t>(k - m_bufferStart)]);
    }
}

void OverlappingAllanDeviation::pushToLevel(size_t s, int64_t sum)
{
    StrideLevel& level = m_levels[s - 1];
    const int64_t mask = m_ringSize - 1;
    const int64_t j = level.pushed++;
    if (static_cast<int64_t>(level.ring.size()) < m_ringSize)
        level.ring.push_back(sum);
    else
        level.ring[static_cast<size_t>(j & mask)] = sum;
    // m ring entries at a stride of 2^s span 2^(exactOctaves+s) samples. The ring of 4m entries
    // still holds the entry 2m back.
    const int64_t m = int64_t{1} << m_exactOctaves; // the octave's length in ring entries
    if (j < 2 * m)
        return;
    const auto& r = level.ring;
    const auto d = static_cast<double>(sum - 2 * r[static_cast<size_t>((j - m) & mask)] +
                                       r[static_cast<size_t>((j - 2 * m) & mask)]);
    OctaveSums& sums = octave(static_cast<size_t>(m_exactOctaves) + s);
    sums.squares += d * d;
    ++sums.terms;
}

std::vector<AllanPoint> OverlappingAllanDeviation::points(double sampleRateHz,
                                                          double voltsPerCode) const
{
    std::vector<AllanPoint> result;
    const int64_t longest = longestStretch();
    for (size_t o = 0; o < m_octaves.size(); ++o) {
        const int64_t m = int64_t{1} << o;
        // Lengths stop at the first m whose tenfold exceeds the longest stretch: a longest stretch
        // of 1000 samples gives m up to 64.
        if (10 * m > longest)
            break;
        const OctaveSums& sums = m_octaves[o];
        // An octave without differences is left out rather than divided by zero.
        if (sums.terms == 0)
            continue;
        AllanPoint p;
        p.averagingSamples = m;
        p.tauSeconds = static_cast<double>(m) / sampleRateHz;
        const double md = static_cast<double>(m);
        // Each d is m times the difference of two m-sample means, hence the division by 2 m². The
        // result is in codes, scaled to volts.
        p.deviationV = std::sqrt(sums.squares / (2.0 * md * md * static_cast<double>(sums.terms))) *
                       voltsPerCode;
        p.terms = sums.terms;
        p.every = o <= static_cast<size_t>(m_exactOctaves);
        result.push_back(p);
    }
    return result;
}

} // namespace korvex
