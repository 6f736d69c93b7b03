// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace korvex {

// Mid-scale code of the 24-bit offset-binary converter: 0 V.
constexpr int32_t kMidScaleCode = 0x800000;
constexpr int32_t kMaxCode = 0xFFFFFF;
// The converter's input range is +-2.5 V: a full-scale sine has a peak of 2.5 V.
constexpr double kFullScaleVolts = 2.5;
// Volts of one code step of the converter: 5 V over 2^24 codes.
constexpr double kConverterVoltsPerCode = 2.0 * kFullScaleVolts / 16777216.0;

// A code's distance from mid-scale. A data file may hold any int32 as a code, so the
// difference is taken in 64 bits, where no code can overflow it.
constexpr int64_t OffsetFromMidScale(int32_t code)
{
    return int64_t{code} - kMidScaleCode;
}

// Samples and spectrum lines a data set's buffers hold; a set never holds more than 262144
// samples.
constexpr int32_t kSampleCapacity = 270000;
constexpr int32_t kSpectrumCapacity = 135000;

// One data set: the measurement record `data` or the reference record `ref`. The arrays are
// the main state's fixed buffers; a set never owns memory.
struct TMeasureData
{
    int32_t spsSel = 16;      // rate index under which the data was taken
    bool sinc3 = false;       // filter under which the data was taken
    int32_t ad_dnum = 0;      // number of samples (0 = empty)
    int32_t* codes = nullptr; // 24-bit converter codes
    float* volts = nullptr;   // sample voltages
    float voltMax = 0.0f;
    float voltMin = 0.0f;
    float voltMean = 0.0f;
    float deltaF = 0.0f;       // Hz per spectrum line
    // Volts of one code step: the converter's, or a foreign recording's full scale over its
    // codes, so that analyses that start again from the codes give the same volts.
    double voltsPerCode = kConverterVoltsPerCode;
    float* spectrum = nullptr; // RMS volts per line, ad_dnum / 2 lines
};

// True when a code sits at either end of the converter's range: the input was clipped.
bool HasClippedCode(const TMeasureData& set);
bool HasClippedCode(const int32_t* codes, int32_t count);

} // namespace korvex
