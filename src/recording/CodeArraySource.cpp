// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/CodeArraySource.h"

#include "recording/ExactRate.h"
#include "recording/SampleBlocks.h"

#include <algorithm>

namespace korvex {

// Null codes give a count of 0 whatever count is passed, and a negative count also becomes 0. Only
// the pointer is kept, so the codes must outlive the source.
CodeArraySource::CodeArraySource(const SampleStreamFormat& format, const int32_t* codes,
                                 int64_t count)
    : m_format(format), m_codes(codes), m_count(codes ? std::max<int64_t>(count, 0) : 0)
{
}

// m_codes is pointed at the vector's buffer only after the vector has been moved into m_owned, so
// it refers to the buffer this source owns.
CodeArraySource::CodeArraySource(const SampleStreamFormat& format, std::vector<int32_t> codes)
    : m_format(format), m_owned(std::move(codes))
{
    m_codes = m_owned.data();
    m_count = static_cast<int64_t>(m_owned.size());
}

// The codes go out in blocks of kStreamBlockSamples: with 2.5 blocks' worth, the counts are one
// block, one block, then half a block. One volts buffer is reused for every block, so a block's
// volts are only valid during its consume call. A source with no samples sends only begin and end.
// The error string is never set.
bool CodeArraySource::deliver(SampleConsumer& consumer, std::string&)
{
    consumer.begin(m_format);
    std::vector<double> volts(static_cast<size_t>(kStreamBlockSamples));
    for (int64_t first = 0; first < m_count; first += kStreamBlockSamples) {
        const auto count =
            static_cast<int32_t>(std::min<int64_t>(kStreamBlockSamples, m_count - first));
        const int32_t* codes = m_codes + first;
        CodesToVolts(codes, count, m_format.voltsPerCode, volts.data());
        SampleBlock block;
        block.firstIndex = first;
        block.codes = codes;
        block.volts = volts.data();
        block.count = count;
        consumer.consume(block);
    }
    consumer.end();
    return true;
}

SampleStreamFormat DataSetFormat(const TMeasureData& set, int32_t channel)
{
    SampleStreamFormat format;
    // The exact rate is 0 for a rate index outside the table.
    format.sampleRateHz = ExactSampleRate(set.spsSel, set.sinc3);
    format.voltsPerCode = kConverterVoltsPerCode;
    format.spsSel = set.spsSel;
    format.sinc3 = set.sinc3;
    format.channel = channel;
    format.converterCodes = true;
    return format;
}

std::unique_ptr<SampleSource> MakeDataSetSource(const TMeasureData& set, int32_t channel)
{
    return std::make_unique<CodeArraySource>(DataSetFormat(set, channel), set.codes, set.ad_dnum);
}

} // namespace korvex
