// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/DataSetOperations.h"

#include "unit_link/RateTables.h"

#include <cmath>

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

float CodeDeviation(const TMeasureData& set, int32_t& meanCode)
{
    const int32_t count = set.ad_dnum;
    if (count <= 0) {
        meanCode = 0;
        return 0.0f;
    }
    // In double precision the sum of up to 2^19 codes of 32 bits is exact, so a constant
    // input has its own code as mean and a deviation of 0. The mean of int32 codes always
    // fits an int32; a difference from it may not, so it is taken in 64 bits.
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i)
        sum += set.codes[i];
    meanCode = static_cast<int32_t>(sum / count);
    double squares = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const auto difference = static_cast<double>(int64_t{set.codes[i]} - meanCode);
        squares += difference * difference;
    }
    return static_cast<float>(std::sqrt(squares / count));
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
