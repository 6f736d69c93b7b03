// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spectrum/SpectralWindows.h"

#include <cstdint>
#include <string>

namespace korvex {

// How the spectra of successive segments are combined.
enum class AveragingMode
{
    Linear,      // the mean of every segment since the start or the last reset
    LinearLast,  // the mean of the last K segments
    Exponential, // each segment weighs in with a time constant
    PeakHold,    // the largest value each line has had
    MinHold,     // the smallest value each line has had
};

struct AveragingSettings
{
    AveragingMode mode = AveragingMode::Linear;
    int32_t lastCount = 16;           // K of LinearLast
    double timeConstantSeconds = 1.0; // of Exponential
};

// Segment lengths are powers of two from 256 to 2^20 (the longest the data sets hold).
constexpr int32_t kShortestSegment = 256;
constexpr int32_t kLongestSegment = 1 << 20;
// The mean of the last K segments keeps K spectra: K is bounded so the memory is.
constexpr int32_t kLongestLinearLast = 10000;
constexpr int32_t kOverlapPercents[] = {0, 50, 67, 75};

struct WelchSettings
{
    int32_t segmentLength = 16384;
    int32_t overlapPercent = 50; // 0, 50, 67 (two thirds) or 75
    SpectralWindow window = SpectralWindow::Hann;
    AveragingSettings averaging;
};

bool operator==(const AveragingSettings& a, const AveragingSettings& b);
bool operator==(const WelchSettings& a, const WelchSettings& b);
inline bool operator!=(const WelchSettings& a, const WelchSettings& b)
{
    return !(a == b);
}

// Samples two successive segments share: 67 % stands for two thirds, rounded to the nearest
// sample.
int32_t OverlapSamples(int32_t segmentLength, int32_t overlapPercent);
// Samples from the start of one segment to the start of the next.
int32_t SegmentStep(const WelchSettings& settings);

// Empty when the settings can be used, otherwise what is wrong with them, for the user.
std::string CheckWelchSettings(const WelchSettings& settings);

// The averaging as the command line writes it: "linear", "linear:K", "exp:SECONDS", "peak",
// "min". Parsing answers false for text that names no averaging or a value out of range.
std::string AveragingKey(const AveragingSettings& averaging);
bool ParseAveraging(const std::string& text, AveragingSettings& averaging);

} // namespace korvex
