// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise/CodeHistogram.h"

#include "core/MeasureData.h"

#include <algorithm>
#include <cmath>

namespace korvex {

// The histogram starts with one null page for each block of 4096 codes; pages are allocated only
// in add.
CodeHistogram::CodeHistogram() : m_pages(kPageCount) {}

void CodeHistogram::clear()
{
    // Freeing the pages returns the memory a full-scale record took, not just its counts.
    for (auto& page : m_pages)
        page.reset();
    m_inRange = 0;
    m_outOfRange = 0;
    m_lowest = 0;
    m_highest = 0;
}

void CodeHistogram::add(const int32_t* codes, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t code = codes[i];
        // Codes beyond the range are only counted, since they would index past the last page.
        if (code < 0 || code > kMaxCode) {
            ++m_outOfRange;
            continue;
        }
        // The high bits pick the page and the low twelve the slot: code 5000 is page 1, slot 904.
        auto& page = m_pages[static_cast<size_t>(code >> kPageBits)];
        if (!page)
            page = std::make_unique<Page>(Page{});
        ++(*page)[static_cast<size_t>(code & (kPageSize - 1))];
        // The first in-range code sets both extremes, so they never start from the zeros that
        // clear leaves.
        if (m_inRange == 0) {
            m_lowest = code;
            m_highest = code;
        } else {
            m_lowest = std::min(m_lowest, code);
            m_highest = std::max(m_highest, code);
        }
        ++m_inRange;
    }
}

int64_t CodeHistogram::countOf(int32_t code) const
{
    if (code < 0 || code > kMaxCode)
        return 0;
    const auto& page = m_pages[static_cast<size_t>(code >> kPageBits)];
    return page ? (*page)[static_cast<size_t>(code & (kPageSize - 1))] : 0;
}

int64_t CodeHistogram::clippedCount() const
{
    return countOf(0) + countOf(kMaxCode);
}

std::vector<CodeCount> CodeHistogram::counts() const
{
    std::vector<CodeCount> result;
    // Pages are visited in order and slots within each, so the list comes out ascending by code.
    for (int32_t p = 0; p < kPageCount; ++p) {
        const auto& page = m_pages[static_cast<size_t>(p)];
        if (!page)
            continue;
        for (int32_t i = 0; i < kPageSize; ++i) {
            const int64_t n = (*page)[static_cast<size_t>(i)];
            if (n > 0)
                result.push_back({(p << kPageBits) + i, n});
        }
    }
    return result;
}

std::optional<CodeSpread> CodeHistogram::spread() const
{
    const int64_t n = m_inRange;
    // A single out-of-range sample makes the spread empty, since its code has no place in the
    // histogram.
    if (n <= 0 || m_outOfRange > 0)
        return std::nullopt;
    // Two passes over the distinct codes, as over the samples: the sum of the codes is exact
    // in 64 bits (2^24 × 2^39 samples), the squares are taken about the mean in double.
    const std::vector<CodeCount> all = counts();
    int64_t sum = 0;
    for (const CodeCount& c : all)
        sum += int64_t{c.code} * c.count;
    CodeSpread s;
    s.sampleCount = n;
    s.mean = static_cast<double>(sum) / static_cast<double>(n);
    double squares = 0.0;
    for (const CodeCount& c : all) {
        const double d = c.code - s.mean;
        squares += static_cast<double>(c.count) * d * d;
    }
    // This is the population RMS, divided by n, not n - 1.
    s.rms = std::sqrt(squares / static_cast<double>(n));
    // The extremes come from add rather than the list, and the difference is taken in 64 bits.
    s.peakToPeak = int64_t{m_highest} - m_lowest;
    return s;
}

} // namespace korvex
