// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/DataSetOperations.h"

#include "unit_link/RateTables.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace korvex {

void ConvertToVolts(TMeasureData& set, const AdUnitSettings& unit)
{
    const int32_t count = set.ad_dnum;
    float maximum = -10.0f;
    float minimum = 10.0f;
    // The sum is kept in double precision: summed in single precision, 65536 equal volts
    // already drift from their own value, and that false mean would show up as a spectrum.
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const float volts =
            static_cast<float>(OffsetFromMidScale(set.codes[i])) * kCodeToVoltFactor;
        set.volts[i] = volts;
        sum += static_cast<double>(volts);
        if (volts > maximum)
            maximum = volts;
        if (volts < minimum)
            minimum = volts;
    }
    set.voltMax = maximum;
    set.voltMin = minimum;
    set.voltMean = count > 0 ? static_cast<float>(sum / count) : 0.0f;
    set.deltaF = FrequencyStep(unit, count);
    set.voltsPerCode = kConverterVoltsPerCode;
}

float FrequencyStep(const AdUnitSettings& unit, int32_t count)
{
    const float period = RatePeriod(unit.spsSel, unit.sinc3);
    return count > 0 && period > 0.0f ? 1000.0f / (period * static_cast<float>(count)) : 0.0f;
}

namespace {

// The sum of the codes, exact in 64 bits for any count of int32 codes below 2^32, in any
// order, and their extremes.
struct CodeSummary
{
    int64_t sum = 0;
    int32_t min = INT32_MAX;
    int32_t max = INT32_MIN;
};

CodeSummary SummariseCodes(const int32_t* codes, int32_t count)
{
    CodeSummary summary;
    for (int32_t i = 0; i < count; ++i) {
        summary.sum += codes[i];
        summary.min = std::min(summary.min, codes[i]);
        summary.max = std::max(summary.max, codes[i]);
    }
    return summary;
}

// Sum of the squared distances from meanCode, as the double-precision sum in sample order
// gives it. While every partial sum is an integer below 2^53 each of those additions is
// exact, so the sum is the exact integer sum, which 64-bit integers can take in any order.
// The bound count·largest² (taken with a margin for its own rounding) decides it; larger
// distances, as a full-scale signal has, are summed in order.
double SquaredDistanceSum(const int32_t* codes, int32_t count, int32_t meanCode,
                          const CodeSummary& summary)
{
    const auto largest = static_cast<double>(
        std::max(int64_t{summary.max} - meanCode, int64_t{meanCode} - summary.min));
    if (largest * largest * count < 0x1p52) {
        int64_t squares = 0;
        for (int32_t i = 0; i < count; ++i) {
            const int64_t distance = int64_t{codes[i]} - meanCode;
            squares += distance * distance;
        }
        return static_cast<double>(squares);
    }
    double squares = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const auto distance = static_cast<double>(int64_t{codes[i]} - meanCode);
        squares += distance * distance;
    }
    return squares;
}

} // namespace

float CodeDeviation(const TMeasureData& set, int32_t& meanCode)
{
    const int32_t count = set.ad_dnum;
    if (count <= 0) {
        meanCode = 0;
        return 0.0f;
    }
    // The sum of up to 2^19 codes of 32 bits is exact in a double, so a constant input has its
    // own code as mean and a deviation of 0. The mean of int32 codes always fits an int32; a
    // distance from it may not, so it is taken in 64 bits.
    const CodeSummary summary = SummariseCodes(set.codes, count);
    meanCode = static_cast<int32_t>(static_cast<double>(summary.sum) / count);
    return static_cast<float>(
        std::sqrt(SquaredDistanceSum(set.codes, count, meanCode, summary) / count));
}

int32_t RecordsPerPoll(int32_t spsSel)
{
    if (spsSel <= 8)
        return 1;
    if (spsSel >= 15)
        return 128;
    return 1 << (spsSel - 8); // 9 -> 2, 10 -> 4, ... 14 -> 64
}

} // namespace korvex
