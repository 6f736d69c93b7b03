// SPDX-License-Identifier: GPL-3.0-or-later
#include "spectrum/WelchSettings.h"

#include "core/ShortestNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korvex {
namespace {

// A power of two has exactly one bit set, so clearing its lowest set bit with n & (n - 1) leaves
// zero (256 & 255 = 0). The n > 0 test keeps out 0 and negative values.
bool isPowerOfTwo(int32_t n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

bool parseWholeNumber(const std::string& text, int32_t& value)
{
    // Only plain digits are accepted, so signs, spaces and empty text fail. At most 9 digits keeps
    // the value at or below 999999999, which fits int32_t. Leading zeros are allowed: "007" reads
    // as 7.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
    return true;
}

bool parsePositiveNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // The parse must use the whole text, so "1.5s" fails. strtod reads "inf" and "nan", but the
    // isfinite test turns them away, and the value must be above zero: "exp:0" is refused.
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value) && value > 0.0;
}

} // namespace

bool operator==(const AveragingSettings& a, const AveragingSettings& b)
{
    // Compares every field, including those the mode does not use: two Linear settings with
    // different lastCount are unequal.
    return a.mode == b.mode && a.lastCount == b.lastCount &&
           a.timeConstantSeconds == b.timeConstantSeconds;
}

bool operator==(const WelchSettings& a, const WelchSettings& b)
{
    return a.segmentLength == b.segmentLength && a.overlapPercent == b.overlapPercent &&
           a.window == b.window && a.averaging == b.averaging;
}

int32_t OverlapSamples(int32_t segmentLength, int32_t overlapPercent)
{
    // Two thirds rounded to the nearest sample. For 16384: (32768 + 1) / 3 = 10923, where 32768 /
    // 3 is 10922.67.
    if (overlapPercent == 67)
        return static_cast<int32_t>((2 * static_cast<int64_t>(segmentLength) + 1) / 3);
    // The other percentages round down, computed in 64 bits. For 16384: 50 % gives 8192 and 75 %
    // gives 12288.
    return static_cast<int32_t>(static_cast<int64_t>(segmentLength) * overlapPercent / 100);
}

int32_t SegmentStep(const WelchSettings& settings)
{
    // For 16384 samples, 50 % steps 8192, 67 % steps 16384 - 10923 = 5461, and 0 % steps the whole
    // segment.
    return settings.segmentLength - OverlapSamples(settings.segmentLength, settings.overlapPercent);
}

std::string CheckWelchSettings(const WelchSettings& settings)
{
    // Checks run in order, and the first failure is the one reported.
    if (!isPowerOfTwo(settings.segmentLength) || settings.segmentLength < kShortestSegment ||
        settings.segmentLength > kLongestSegment)
        return "the segment length must be a power of two from 256 to 1048576";
    if (std::find(std::begin(kOverlapPercents), std::end(kOverlapPercents),
                  settings.overlapPercent) == std::end(kOverlapPercents))
        return "the overlap must be 0, 50, 67 or 75 %";
    // lastCount is checked only when the mode uses it, and likewise timeConstantSeconds below. A
    // NaN time constant fails the isfinite test.
    if (settings.averaging.mode == AveragingMode::LinearLast &&
        (settings.averaging.lastCount < 1 || settings.averaging.lastCount > kLongestLinearLast))
        return "the count of linear:K must be from 1 to 10000";
    if (settings.averaging.mode == AveragingMode::Exponential &&
        !(std::isfinite(settings.averaging.timeConstantSeconds) &&
          settings.averaging.timeConstantSeconds > 0.0))
        return "the time constant of exp:SECONDS must be a positive number of seconds";
    return {};
}

std::string AveragingKey(const AveragingSettings& averaging)
{
    switch (averaging.mode) {
    case AveragingMode::Linear:
        return "linear";
    case AveragingMode::LinearLast:
        return "linear:" + std::to_string(averaging.lastCount);
    case AveragingMode::Exponential:
        return "exp:" + ShortestNumber(averaging.timeConstantSeconds);
    case AveragingMode::PeakHold:
        return "peak";
    case AveragingMode::MinHold:
        return "min";
    }
    // Reached only for a mode value outside the listed cases; the key is then empty.
    return {};
}

bool ParseAveraging(const std::string& text, AveragingSettings& averaging)
{
    // Works on a copy, so averaging is untouched on failure. Fields the text does not name keep
    // their earlier values: "linear" leaves lastCount as it was.
    AveragingSettings parsed = averaging;
    if (text == "linear") {
        parsed.mode = AveragingMode::Linear;
    } else if (text == "peak") {
        parsed.mode = AveragingMode::PeakHold;
    } else if (text == "min") {
        parsed.mode = AveragingMode::MinHold;
    } else if (text.rfind("linear:", 0) == 0) {
        parsed.mode = AveragingMode::LinearLast;
        // substr(7) is the text after "linear:". "linear:32" gives 32, while "linear:" and
        // "linear:0" fail.
        if (!parseWholeNumber(text.substr(7), parsed.lastCount) || parsed.lastCount < 1 ||
            parsed.lastCount > kLongestLinearLast)
            return false;
    } else if (text.rfind("exp:", 0) == 0) {
        parsed.mode = AveragingMode::Exponential;
        // substr(4) is the text after "exp:". "exp:0.5" gives half a second.
        if (!parsePositiveNumber(text.substr(4), parsed.timeConstantSeconds))
            return false;
    } else {
        return false;
    }
    averaging = parsed;
    return true;
}

} // namespace korvex
