// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MeasureData.h"
#include "core/SampleStream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace korvex {

// Hands a run of converter codes held in memory to consumers, with their volts in double
// precision (offset from mid-scale × volts per code). The codes are either borrowed from a
// data set that outlives the source or owned by it.
class CodeArraySource : public SampleSource
{
public:
    CodeArraySource(const SampleStreamFormat& format, const int32_t* codes, int64_t count);
    CodeArraySource(const SampleStreamFormat& format, std::vector<int32_t> codes);

    SampleStreamFormat format() const override { return m_format; }
    int64_t sampleCount() const override { return m_count; }
    bool deliver(SampleConsumer& consumer, std::string& error) override;

private:
    SampleStreamFormat m_format;
    std::vector<int32_t> m_owned;
    const int32_t* m_codes = nullptr;
    int64_t m_count = 0;
};

// The stream format of a data set taken on the unit: its exact rate, filter and the converter's
// volts per code. The channel is not part of a data set, so the caller gives it.
SampleStreamFormat DataSetFormat(const TMeasureData& set, int32_t channel);

// A data set in memory as a sample source (the measurement or the reference): the set's
// arrays are read at each delivery, so the set must outlive the source.
std::unique_ptr<SampleSource> MakeDataSetSource(const TMeasureData& set, int32_t channel);

} // namespace korvex
