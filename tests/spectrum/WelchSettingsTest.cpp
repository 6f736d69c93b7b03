// SPDX-License-Identifier: GPL-3.0-or-later
// Settings checks and the command-line form of the averaging.
#include "spectrum/WelchSettings.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(WelchSettings, OverlapInSamples)
{
    EXPECT_EQ(OverlapSamples(256, 0), 0);
    EXPECT_EQ(OverlapSamples(256, 50), 128);
    EXPECT_EQ(OverlapSamples(256, 67), 171); // two thirds of 256 is 170.67
    EXPECT_EQ(OverlapSamples(1024, 67), 683);
    EXPECT_EQ(OverlapSamples(16384, 75), 12288);
}

TEST(WelchSettings, RefusesWhatCannotBeUsed)
{
    WelchSettings good;
    // A default-constructed WelchSettings must pass, and an empty string means no error.
    EXPECT_EQ(CheckWelchSettings(good), "");
    const auto withSegment = [](int32_t n) {
        WelchSettings settings;
        settings.segmentLength = n;
        return settings;
    };
    // These cases bracket the accepted lengths. 128 and 1 << 21 fail while 256 and 1 << 20 pass,
    // and 300 fails even though it lies between them.
    for (int32_t n : {0, 128, 300, 1 << 21, -256})
        EXPECT_NE(CheckWelchSettings(withSegment(n)), "") << n;
    for (int32_t n : {256, 1 << 20})
        EXPECT_EQ(CheckWelchSettings(withSegment(n)), "") << n;
    WelchSettings overlap;
    overlap.overlapPercent = 60;
    // An overlap of 60 percent is refused, while 0, 50, 67 and 75 convert to sample counts above.
    EXPECT_NE(CheckWelchSettings(overlap), "");
}

TEST(WelchSettings, AveragingText)
{
    struct Case
    {
        const char* text;
        bool valid;
        AveragingMode mode;
    };
    // Every refused text expects Linear afterwards, so a failed parse such as "exp:0" must not
    // leave the mode at Exponential.
    const Case cases[] = {
        {"linear", true, AveragingMode::Linear},
        {"linear:16", true, AveragingMode::LinearLast},
        {"exp:0.5", true, AveragingMode::Exponential},
        {"peak", true, AveragingMode::PeakHold},
        {"min", true, AveragingMode::MinHold},
        {"linear:0", false, AveragingMode::Linear},
        {"linear:10001", false, AveragingMode::Linear},
        {"linear:-3", false, AveragingMode::Linear},
        {"linear:", false, AveragingMode::Linear},
        {"exp:0", false, AveragingMode::Linear},
        {"exp:nan", false, AveragingMode::Linear},
        {"exp:1s", false, AveragingMode::Linear},
        {"max", false, AveragingMode::Linear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AveragingSettings parsed;
        EXPECT_EQ(ParseAveraging(c.text, parsed), c.valid);
        EXPECT_EQ(parsed.mode, c.mode);
        if (c.valid) {
            // Each valid text must come back unchanged from AveragingKey, so parsing and
            // formatting round-trip exactly, with "linear:16" staying "linear:16".
            EXPECT_EQ(AveragingKey(parsed), c.text);
        }
    }
}

} // namespace
} // namespace korvex
