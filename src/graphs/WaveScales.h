// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "core/AdUnitSettings.h"
#include "core/MeasureData.h"
#include "graphs/PixelMath.h"

#include <cmath>
#include <cstdint>

namespace korvex {

// The code range shown while there is no data: mid-scale (0 V) +-10 codes.
constexpr int32_t kEmptyCodeMax = kMidScaleCode + 10;
constexpr int32_t kEmptyCodeMin = kMidScaleCode - 10;
// The volts range shown while there is no data.
constexpr float kEmptyVoltMax = 0.001f;
constexpr float kEmptyVoltMin = -0.001f;

struct CodeRange
{
    int32_t max = kEmptyCodeMax;
    int32_t min = kEmptyCodeMin;
};

struct VoltRange
{
    float max = kEmptyVoltMax;
    float min = kEmptyVoltMin;
};

// Code range over one record's samples, or over both records' samples together; the empty
// range when no record holds samples. The search starts from 0 for the maximum and from
// 16777215 for the minimum, the converter's far ends.
CodeRange CodeRangeOf(const TMeasureData& record);
CodeRange CodeRangeOf(const TMeasureData& data, const TMeasureData& ref);

// Volts range of one record, or of both, each taken without its record's mean when
// `removeMean` is set; the empty range when no record holds samples.
VoltRange VoltRangeOf(const TMeasureData& record, bool removeMean);
VoltRange VoltRangeOf(const TMeasureData& data, const TMeasureData& ref, bool removeMean);

// Sample period of a record in milliseconds, and its duration (period times sample count).
float SamplePeriod(const TMeasureData& record);
float RecordDuration(const TMeasureData& record);

// Time span of the waveform axis: the longer record when both hold samples, else the one
// that does, else what a measurement with the present unit settings and data count would
// take.
float WaveTimeSpan(const TMeasureData& data, const TMeasureData& ref,
                   const AdUnitSettings& adSettings, const AnalysisSettings& settings);

// The time span of a measurement under the unit settings: sample period times DataCountMax.
float MeasurementTimeSpan(const AdUnitSettings& adSettings, const AnalysisSettings& settings);

// A converter code as microvolts ((code - 8388608) * 2500000 / 8388607), and a span of codes
// as microvolts. Any int32 code gives its value; a span takes 64 bits, since two int32 codes
// lie up to 2^32 apart.
float CodeToMicrovolts(int32_t code);
float CodeSpanToMicrovolts(int64_t span);
// Any number of codes, whole or not (a standard deviation), in microvolts.
float CodeAmountToMicrovolts(double codes);

// Vertical placement of samples in a bitmap of height Hb: the range fills the middle two
// thirds, its maximum at Hb/6 and its minimum at 5Hb/6. A range of zero height (all samples
// equal) puts every sample on the middle row.
class VerticalMapping
{
public:
    VerticalMapping(float max, float min, int32_t height);

    // trunc(Hb * (1 - (v - O - c) / S)) for a sample v with the record's mean c removed.
    int32_t yOf(float value, float mean) const
    {
        if (m_flat)
            return m_height / 2;
        return TruncToPixel(static_cast<float>(m_height) *
                            (1.0f - (value - m_offset - mean) / m_span));
    }
    // True when the row never increases with the value for this mean, as the extremes of a
    // column's samples then give its extreme rows: a flat mapping, or finite offset and mean
    // (the span is then positive and finite, and no step of yOf meets infinity minus
    // infinity).
    bool rowsFallAsValuesRise(float mean) const
    {
        return m_flat || (std::isfinite(m_offset) && std::isfinite(mean));
    }
    float span() const { return m_span; }     // S
    float offset() const { return m_offset; } // O

private:
    float m_span;
    float m_offset;
    int32_t m_height;
    bool m_flat;
};

} // namespace korvex
