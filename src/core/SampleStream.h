// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace korvex {

// What every analysis needs to know of a stream of samples, whatever it came from: a data set
// in memory, a data file, a recording on disk or a recording still running.
struct SampleStreamFormat
{
    double sampleRateHz = 0.0; // exact rate (the unit's rates are mostly not whole numbers)
    double voltsPerCode = 0.0; // volts of one code step; volts = offset from mid-scale × this
    int32_t spsSel = -1;       // the unit's rate index, -1 for a file Korvex did not take
    bool sinc3 = false;        // filter the samples were taken under
    int32_t channel = 0;
    // True when the codes are the converter's 24-bit offset-binary codes, so that 0 and
    // 0xFFFFFF mean a clipped input; false for samples of a foreign file scaled into codes.
    bool converterCodes = true;
};

// A run of consecutive samples handed to a consumer. The arrays belong to the producer and
// are valid only during the call.
struct SampleBlock
{
    int64_t firstIndex = 0;          // index of the first sample in the whole stream
    const int32_t* codes = nullptr;  // offset-binary codes
    const double* volts = nullptr;   // the same samples in volts, double precision
    int32_t count = 0;
    // False when samples were lost between the previous block and this one (the unit restarts
    // between runs of a recording): analyses that need contiguous data start afresh here.
    bool contiguousWithPrevious = true;
};

// One consumer of a sample stream: the metrics, the averaged spectrum and the noise analyses
// take blocks through this interface and never ask where they came from, so each runs alike on
// stored and live data and keeps only what it needs between blocks.
class SampleConsumer
{
public:
    virtual ~SampleConsumer() = default;

    // A new stream starts: forget what earlier streams left.
    virtual void begin(const SampleStreamFormat& format) = 0;
    virtual void consume(const SampleBlock& block) = 0;
    // The stream has ended (a stored source read to its end, a recording stopped).
    virtual void end() {}
};

// A stored stream that can be read from start to end: a data set, a data file, a recording
// file or a window of one.
class SampleSource
{
public:
    virtual ~SampleSource() = default;

    virtual SampleStreamFormat format() const = 0;
    // Total samples the source will deliver, or -1 where it is not known in advance.
    virtual int64_t sampleCount() const = 0;
    // Hands every sample to the consumer in blocks (begin, consume…, end). Returns false with
    // a reason when the source fails part way (a damaged or truncated file): what was
    // delivered before stays delivered, and end() is still called.
    virtual bool deliver(SampleConsumer& consumer, std::string& error) = 0;
};

} // namespace korvex
