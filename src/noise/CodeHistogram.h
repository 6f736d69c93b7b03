// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace korvex {

// One code that occurred and how often.
struct CodeCount
{
    int32_t code = 0;
    int64_t count = 0;
};

// The spread of the codes: population mean and standard deviation, peak to peak.
struct CodeSpread
{
    int64_t sampleCount = 0;
    double mean = 0.0;
    double rms = 0.0;
    int64_t peakToPeak = 0;
};

// A count per code of a 24-bit stream. The counts live in pages of 4096 codes allocated when a
// code of the page first occurs, so a noise record of a few hundred codes costs a few pages
// and even a full-scale signal stays within the converter's 2^24 codes (128 MiB at most),
// however long the stream. Codes outside 0 .. 2^24 - 1 (a foreign file's extremes) are counted
// apart and make the spread unavailable.
class CodeHistogram
{
public:
    CodeHistogram();

    void clear();
    void add(const int32_t* codes, int32_t count);

    int64_t sampleCount() const { return m_inRange + m_outOfRange; }
    int64_t outOfRangeCount() const { return m_outOfRange; }
    // Samples at either end of the converter's range (a clipped input).
    int64_t clippedCount() const;
    // Every code that occurred, in ascending order.
    std::vector<CodeCount> counts() const;
    int64_t countOf(int32_t code) const;
    // Empty without samples or with codes out of range.
    std::optional<CodeSpread> spread() const;

private:
    static constexpr int kPageBits = 12;
    static constexpr int32_t kPageSize = 1 << kPageBits;
    static constexpr int32_t kPageCount = (1 << 24) >> kPageBits;
    using Page = std::array<int64_t, kPageSize>;

    std::vector<std::unique_ptr<Page>> m_pages;
    int64_t m_inRange = 0;
    int64_t m_outOfRange = 0;
    int32_t m_lowest = 0;
    int32_t m_highest = 0;
};

} // namespace korvex
