// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpectrumStats.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvex {

float SpectrumRms(const float* spectrum, int32_t lineCount)
{
    float sumOfSquares = 0.0f;
    for (int32_t k = 1; k < lineCount; ++k)
        sumOfSquares += spectrum[k] * spectrum[k];
    return static_cast<float>(std::sqrt(static_cast<double>(sumOfSquares)));
}

namespace {

typedef float Lanes __attribute__((vector_size(16)));
constexpr int32_t kLanes = 4;

// The value a scan that takes a line only when it is strictly greater ends with, from
// `start`: in independent lanes first, which the processor runs side by side, then across
// them. NaN is never greater, so it is passed over as in the scan.
float LargestValue(const float* values, int32_t count, float start)
{
    int32_t k = 0;
    float largest = start;
    if (count >= kLanes) {
        Lanes lanes = {start, start, start, start};
        for (; k + kLanes <= count; k += kLanes) {
            Lanes v;
            std::memcpy(&v, values + k, sizeof v);
            lanes = v > lanes ? v : lanes;
        }
        for (int32_t lane = 0; lane < kLanes; ++lane)
            largest = lanes[lane] > largest ? lanes[lane] : largest;
    }
    for (; k < count; ++k)
        largest = values[k] > largest ? values[k] : largest;
    return largest;
}

} // namespace

// The scan's bin is the first line holding its final value: found by the value first, then
// by looking for its first place.
SpectrumPeak LargestPeak(const float* spectrum, int32_t lineCount)
{
    SpectrumPeak peak;
    if (lineCount < 2)
        return peak;
    const float largest = LargestValue(spectrum + 1, lineCount - 1, peak.amplitude);
    if (!(largest > peak.amplitude))
        return peak;
    peak.amplitude = largest;
    peak.bin =
        static_cast<int32_t>(std::find(spectrum + 1, spectrum + lineCount, largest) - spectrum);
    return peak;
}

} // namespace korvex
