// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/WaveScales.h"

#include "graphs/ValueExtremes.h"
#include "unit_link/RateTables.h"

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

// Together the two full-scale constants give the factor from codes to microvolts: a span of
// 8388607 codes is 2500000 microvolts, so one code is about 0.298 microvolts.
constexpr double kFullScaleMicrovolts = 2500000.0;
constexpr double kFullScaleCodes = 8388607.0;

// Every range and time-span choice below passes through this test: a record counts only with a
// positive sample count and both buffers present, so a record with codes but no volts is treated
// as empty.
bool holdsSamples(const TMeasureData& record)
{
    return record.ad_dnum > 0 && record.codes != nullptr && record.volts != nullptr;
}

// The codes of a record folded into a range that starts at the converter's far ends.
void widenByCodes(CodeRange& range, const TMeasureData& record)
{
    // The record's highest code replaces the running maximum only when it is above it, and its
    // lowest code replaces the running minimum only when it is below it; the first ad_dnum codes
    // are searched.
    const IntExtremes codes = ExtremesOf(record.codes, record.ad_dnum);
    range.max = std::max(range.max, codes.high);
    range.min = std::min(range.min, codes.low);
}

float meanToRemove(const TMeasureData& record, bool removeMean)
{
    return removeMean ? record.voltMean : 0.0f;
}

} // namespace

CodeRange CodeRangeOf(const TMeasureData& record)
{
    if (!holdsSamples(record))
        return {};
    // The fields run max then min, so this starts the maximum at 0 and the minimum at kMaxCode,
    // inverted so that the first record's own extremes replace them.
    CodeRange range{0, kMaxCode};
    widenByCodes(range, record);
    return range;
}

CodeRange CodeRangeOf(const TMeasureData& data, const TMeasureData& ref)
{
    if (!holdsSamples(data) && !holdsSamples(ref))
        return {};
    CodeRange range{0, kMaxCode};
    // A record without samples is skipped rather than folded in, so a lone reference gives the
    // reference's range alone.
    if (holdsSamples(data))
        widenByCodes(range, data);
    if (holdsSamples(ref))
        widenByCodes(range, ref);
    return range;
}

VoltRange VoltRangeOf(const TMeasureData& record, bool removeMean)
{
    if (!holdsSamples(record))
        return {};
    const float mean = meanToRemove(record, removeMean);
    // Example: voltMax 0.8, voltMin 0.2 and voltMean 0.5 give {0.3, -0.3} with removeMean set, and
    // {0.8, 0.2} without it.
    return {record.voltMax - mean, record.voltMin - mean};
}

VoltRange VoltRangeOf(const TMeasureData& data, const TMeasureData& ref, bool removeMean)
{
    const bool withData = holdsSamples(data);
    const bool withRef = holdsSamples(ref);
    // With one record missing, the other's single range is taken; if that one holds no samples
    // either, the single VoltRangeOf gives the empty range.
    if (!withData || !withRef)
        return withData ? VoltRangeOf(data, removeMean) : VoltRangeOf(ref, removeMean);
    const VoltRange a = VoltRangeOf(data, removeMean);
    const VoltRange b = VoltRangeOf(ref, removeMean);
    // Each record's own mean is removed before merging, so the union is of the two centred ranges,
    // not of the raw values.
    return {std::max(a.max, b.max), std::min(a.min, b.min)};
}

float SamplePeriod(const TMeasureData& record)
{
    return RatePeriod(record.spsSel, record.sinc3);
}

float RecordDuration(const TMeasureData& record)
{
    // Clamping the count at zero keeps a negative ad_dnum from giving a negative duration; for
    // example a 0.5 ms period and 1000 samples give 500 ms.
    return SamplePeriod(record) * static_cast<float>(std::max(record.ad_dnum, 0));
}

float MeasurementTimeSpan(const AdUnitSettings& adSettings, const AnalysisSettings& settings)
{
    return RatePeriod(adSettings.spsSel, adSettings.sinc3) *
           static_cast<float>(settings.DataCountMax);
}

float WaveTimeSpan(const TMeasureData& data, const TMeasureData& ref,
                   const AdUnitSettings& adSettings, const AnalysisSettings& settings)
{
    const bool withData = holdsSamples(data);
    const bool withRef = holdsSamples(ref);
    if (withData && withRef)
        return std::max(RecordDuration(data), RecordDuration(ref));
    if (withData)
        return RecordDuration(data);
    if (withRef)
        return RecordDuration(ref);
    // Neither record holds samples, so the axis shows how long a full measurement at the present
    // unit rate would take.
    return MeasurementTimeSpan(adSettings, settings);
}

float CodeToMicrovolts(int32_t code)
{
    // Example: code 8388608 has offset 0 and gives 0 µV, while code 16777215 has offset 8388607
    // and gives 2500000 µV; the product is formed in double and narrowed to float only at the end.
    return static_cast<float>(static_cast<double>(OffsetFromMidScale(code)) * kFullScaleMicrovolts /
                              kFullScaleCodes);
}

float CodeSpanToMicrovolts(int64_t span)
{
    // Converting the int64 span to double loses nothing for any span two int32 codes can form.
    return CodeAmountToMicrovolts(static_cast<double>(span));
}

float CodeAmountToMicrovolts(double codes)
{
    return static_cast<float>(codes * kFullScaleMicrovolts / kFullScaleCodes);
}

// m_span is declared before m_offset, so it is set first and the offset can use it; reordering the
// members would read an unset span. Example: max 1, min -1 and height 600 give span 3 and offset
// -1.5, so yOf puts 1 at row 100 and -1 at row 500. A NaN span fails span > 0 and so counts as
// flat.
VerticalMapping::VerticalMapping(float max, float min, int32_t height)
    : m_span(1.5f * (max - min)), m_offset((max + min) * 0.5f - m_span * 0.5f), m_height(height),
      m_flat(!(m_span > 0.0f) || !std::isfinite(m_span))
{
}

} // namespace korvex
