// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SampleStream.h"

#include <vector>

namespace korvex {

// Keeps everything a source delivers, with the indices where blocks were marked as not
// contiguous with the one before.
class CollectingConsumer : public SampleConsumer
{
public:
    void begin(const SampleStreamFormat& format) override
    {
        this->format = format;
        ++begins;
        codes.clear();
        volts.clear();
        breaks.clear();
    }
    void consume(const SampleBlock& block) override
    {
        if (block.firstIndex != static_cast<int64_t>(codes.size()))
            indicesInOrder = false;
        if (!block.contiguousWithPrevious)
            breaks.push_back(block.firstIndex);
        codes.insert(codes.end(), block.codes, block.codes + block.count);
        volts.insert(volts.end(), block.volts, block.volts + block.count);
    }
    void end() override { ++ends; }

    SampleStreamFormat format;
    std::vector<int32_t> codes;
    std::vector<double> volts;
    std::vector<int64_t> breaks;
    bool indicesInOrder = true;
    int begins = 0;
    int ends = 0;
};

} // namespace korvex
