// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpectrumStats.h"

#include <cmath>

namespace korvex {

float SpectrumRms(const float* spectrum, int32_t lineCount)
{
    float sumOfSquares = 0.0f;
    for (int32_t k = 1; k < lineCount; ++k)
        sumOfSquares += spectrum[k] * spectrum[k];
    return static_cast<float>(std::sqrt(static_cast<double>(sumOfSquares)));
}

SpectrumPeak LargestPeak(const float* spectrum, int32_t lineCount)
{
    SpectrumPeak peak;
    for (int32_t k = 1; k < lineCount; ++k) {
        if (spectrum[k] > peak.amplitude) {
            peak.amplitude = spectrum[k];
            peak.bin = k;
        }
    }
    return peak;
}

} // namespace korvex
