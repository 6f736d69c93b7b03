#include "app/measurement/DataSetOperations.h"

#include "unit_link/RateTables.h"

#include <cmath>

namespace korvex {

void ConvertToVolts(TMeasureData& set, const AdUnitSettings& unit)
{
    const int32_t count = set.ad_dnum;
    float maximum = -10.0f;
    float minimum = 10.0f;
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const float volts = static_cast<float>(set.codes[i] - kMidScaleCode) * kCodeToVoltFactor;
        set.volts[i] = volts;
        sum += volts;
        if (volts > maximum)
            maximum = volts;
        if (volts < minimum)
            minimum = volts;
    }
    set.voltMax = maximum;
    set.voltMin = minimum;
    set.voltMean = count > 0 ? sum / static_cast<float>(count) : 0.0f;
    set.deltaF = FrequencyStep(unit, count);
}

float FrequencyStep(const AdUnitSettings& unit, int32_t count)
{
    const float period = RatePeriod(unit.spsSel, unit.sinc3);
    return count > 0 && period > 0.0f ? 1000.0f / (period * static_cast<float>(count)) : 0.0f;
}

float CodeDeviation(const TMeasureData& set, int32_t& meanCode)
{
    const int32_t count = set.ad_dnum;
    if (count == 0) {
        meanCode = 0;
        return 0.0f;
    }
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i)
        sum += static_cast<float>(set.codes[i]);
    meanCode = static_cast<int32_t>(sum / static_cast<float>(count));
    float squares = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const float difference = static_cast<float>(set.codes[i] - meanCode);
        squares += difference * difference;
    }
    return static_cast<float>(std::sqrt(static_cast<double>(squares / static_cast<float>(count))));
}

bool HasClippedCode(const TMeasureData& set)
{
    for (int32_t i = 0; i < set.ad_dnum; ++i) {
        if (set.codes[i] == 0 || set.codes[i] == kMaxCode)
            return true;
    }
    return false;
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
