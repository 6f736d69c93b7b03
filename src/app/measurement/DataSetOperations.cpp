// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/DataSetOperations.h"

#include "unit_link/RateTables.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace korvex {

namespace {

float VoltsOf(int32_t code)
{
    return static_cast<float>(OffsetFromMidScale(code)) * kCodeToVoltFactor;
}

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

// The mean of up to 2^19 codes of 32 bits from their exact sum, truncated: a constant input
// has its own code as mean. The mean of int32 codes always fits an int32.
int32_t TruncatedMean(const CodeSummary& summary, int32_t count)
{
    return static_cast<int32_t>(static_cast<double>(summary.sum) / count);
}

double SquaredDistance(int32_t code, int32_t meanCode)
{
    // A distance from the mean may not fit an int32, so it is taken in 64 bits.
    const auto distance = static_cast<double>(int64_t{code} - meanCode);
    return distance * distance;
}

// Whether the double-precision sum of the squared distances in sample order is exact: while
// every partial sum is an integer below 2^53 each addition is exact, and 64-bit integers can
// take the sum in any order. The bound count·largest² (taken with a margin for its own
// rounding) decides it; a full-scale signal's distances are too large.
bool SquaresSumExactly(const CodeSummary& summary, int32_t count, int32_t meanCode)
{
    const auto largest = static_cast<double>(
        std::max(int64_t{summary.max} - meanCode, int64_t{meanCode} - summary.min));
    return largest * largest * count < 0x1p52;
}

double ExactSquaredDistanceSum(const int32_t* codes, int32_t count, int32_t meanCode)
{
    int64_t squares = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t distance = int64_t{codes[i]} - meanCode;
        squares += distance * distance;
    }
    return static_cast<double>(squares);
}

double OrderedSquaredDistanceSum(const int32_t* codes, int32_t count, int32_t meanCode)
{
    double squares = 0.0;
    for (int32_t i = 0; i < count; ++i)
        squares += SquaredDistance(codes[i], meanCode);
    return squares;
}

float DeviationOf(double squares, int32_t count)
{
    return static_cast<float>(std::sqrt(squares / count));
}

typedef int32_t FourCodes __attribute__((vector_size(16)));
typedef float FourVolts __attribute__((vector_size(16)));

struct Conversion
{
    double voltsSum = 0.0;
    float maximum = -10.0f; // the extremes start from the readouts' -10 V and 10 V
    float minimum = 10.0f;
    double squares = 0.0;
};

// The volts of the codes and their extremes, four codes at a time where every distance from
// mid-scale fits 32 bits: a 32-bit and a 64-bit integer of the same value round to the same
// float, and the extremes of finite values do not depend on the order they are taken in.
void ConvertCodes(const int32_t* codes, int32_t count, const CodeSummary& summary, float* volts,
                  Conversion& c)
{
    int32_t i = 0;
    if (summary.min >= INT32_MIN + kMidScaleCode && count >= 4) {
        FourVolts maximum = {c.maximum, c.maximum, c.maximum, c.maximum};
        FourVolts minimum = {c.minimum, c.minimum, c.minimum, c.minimum};
        for (; i + 4 <= count; i += 4) {
            FourCodes x;
            std::memcpy(&x, codes + i, sizeof x);
            const FourVolts v =
                __builtin_convertvector(x - kMidScaleCode, FourVolts) * kCodeToVoltFactor;
            std::memcpy(volts + i, &v, sizeof v);
            maximum = v > maximum ? v : maximum;
            minimum = v < minimum ? v : minimum;
        }
        for (int32_t lane = 0; lane < 4; ++lane) {
            c.maximum = std::max(c.maximum, maximum[lane]);
            c.minimum = std::min(c.minimum, minimum[lane]);
        }
    }
    for (; i < count; ++i) {
        const float v = VoltsOf(codes[i]);
        volts[i] = v;
        c.maximum = std::max(c.maximum, v);
        c.minimum = std::min(c.minimum, v);
    }
}

// The sum of the volts in double precision, in sample order: summed in single precision,
// 65536 equal volts already drift from their own value, and that false mean would show up
// as a spectrum. With kWithSquares also the squared distances' sum in sample order: the two
// chains of additions are independent and run side by side.
template <bool kWithSquares>
void SumInOrder(const int32_t* codes, const float* volts, int32_t count, int32_t meanCode,
                Conversion& c)
{
    for (int32_t i = 0; i < count; ++i) {
        c.voltsSum += static_cast<double>(volts[i]);
        if constexpr (kWithSquares)
            c.squares += SquaredDistance(codes[i], meanCode);
    }
}

template <bool kWithSquares>
Conversion Convert(const int32_t* codes, int32_t count, const CodeSummary& summary, float* volts,
                   int32_t meanCode)
{
    Conversion c;
    ConvertCodes(codes, count, summary, volts, c);
    SumInOrder<kWithSquares>(codes, volts, count, meanCode, c);
    return c;
}

void StoreConversion(TMeasureData& set, const AdUnitSettings& unit, const Conversion& c)
{
    const int32_t count = set.ad_dnum;
    set.voltMax = c.maximum;
    set.voltMin = c.minimum;
    set.voltMean = count > 0 ? static_cast<float>(c.voltsSum / count) : 0.0f;
    set.deltaF = FrequencyStep(unit, count);
    set.voltsPerCode = kConverterVoltsPerCode;
}

} // namespace

void ConvertToVolts(TMeasureData& set, const AdUnitSettings& unit)
{
    const CodeSummary summary = SummariseCodes(set.codes, set.ad_dnum);
    StoreConversion(set, unit, Convert<false>(set.codes, set.ad_dnum, summary, set.volts, 0));
}

float FrequencyStep(const AdUnitSettings& unit, int32_t count)
{
    const float period = RatePeriod(unit.spsSel, unit.sinc3);
    return count > 0 && period > 0.0f ? 1000.0f / (period * static_cast<float>(count)) : 0.0f;
}

float CodeDeviation(const TMeasureData& set, int32_t& meanCode)
{
    const int32_t count = set.ad_dnum;
    if (count <= 0) {
        meanCode = 0;
        return 0.0f;
    }
    const CodeSummary summary = SummariseCodes(set.codes, count);
    meanCode = TruncatedMean(summary, count);
    return DeviationOf(SquaresSumExactly(summary, count, meanCode)
                           ? ExactSquaredDistanceSum(set.codes, count, meanCode)
                           : OrderedSquaredDistanceSum(set.codes, count, meanCode),
                       count);
}

float ConvertToVoltsWithDeviation(TMeasureData& set, const AdUnitSettings& unit, int32_t& meanCode)
{
    const int32_t count = set.ad_dnum;
    if (count <= 0) {
        ConvertToVolts(set, unit);
        meanCode = 0;
        return 0.0f;
    }
    const CodeSummary summary = SummariseCodes(set.codes, count);
    meanCode = TruncatedMean(summary, count);
    if (SquaresSumExactly(summary, count, meanCode)) {
        StoreConversion(set, unit, Convert<false>(set.codes, count, summary, set.volts, 0));
        return DeviationOf(ExactSquaredDistanceSum(set.codes, count, meanCode), count);
    }
    const Conversion c = Convert<true>(set.codes, count, summary, set.volts, meanCode);
    StoreConversion(set, unit, c);
    return DeviationOf(c.squares, count);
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
