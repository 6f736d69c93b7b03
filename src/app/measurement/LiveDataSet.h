// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MeasureData.h"
#include "core/SampleStream.h"

#include <cstdint>
#include <vector>

namespace korvex {

// Keeps the latest contiguous samples of a running stream, so that a window can show the
// analysis of the last data-set's worth of a recording while it runs. Samples lost at a
// restart start it afresh.
class LiveDataSet : public SampleConsumer
{
public:
    explicit LiveDataSet(int32_t count);

    void begin(const SampleStreamFormat& format) override;
    void consume(const SampleBlock& block) override;

    // True when `count` contiguous samples have arrived since the last restart; then `set`
    // (with its own codes and volts arrays of `count` each) holds the latest of them in order,
    // with their extremes, mean and frequency step.
    bool fill(TMeasureData& set) const;

private:
    int32_t m_count;
    SampleStreamFormat m_format;
    std::vector<int32_t> m_codes; // a ring, the oldest at m_next once full
    std::vector<double> m_volts;
    int32_t m_next = 0;
    int64_t m_held = 0;
};

} // namespace korvex
