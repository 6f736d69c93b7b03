// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/Readouts.h"
#include "core/MeasureState.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

// One expected formatting per input voltage: the number text and the unit chosen for it.
struct RmsCase
{
    float volts;
    const char* number;
    const char* unit;
};

// A unit is kept only while the value is strictly above its threshold. For example, 0.00123 V
// falls below 0.1 V, is shown as 1.230 mVrms, and 0 passes no threshold, so it ends in nVrms.
TEST(Readouts, RmsChoosesItsUnitByStrictThresholds)
{
    const RmsCase cases[] = {
        {0.1001f, "0.100", "Vrms"},      {0.1f, "0.100", "Vrms"}, // float(0.1) > 0.1
        {0.0999f, "99.900", "mVrms"},    {1.5f, "1.500", "Vrms"},     {0.00123f, "1.230", "mVrms"},
        {0.000999f, "999.000", "uVrms"}, {2.5e-6f, "2.500", "uVrms"}, {1e-9f, "1.000", "nVrms"},
        {0.0f, "0.000", "nVrms"},
    };
    for (const RmsCase& c : cases) {
        const ValueWithUnit readout = RmsReadout(c.volts);
        EXPECT_EQ(readout.number, QString::fromLatin1(c.number)) << c.volts;
        EXPECT_EQ(readout.unit, QString::fromLatin1(c.unit)) << c.volts;
    }
}

TEST(Readouts, WindowTexts)
{
    // Index 0 ignores the correction flag, index 2 shows no correction text, and index 4 is out of
    // range and gives an empty string.
    EXPECT_EQ(WindowText(0, false), QStringLiteral("窓関数=矩形波窓(補正なし)"));
    EXPECT_EQ(WindowText(0, true), QStringLiteral("窓関数=矩形波窓(補正なし)"));
    EXPECT_EQ(WindowText(1, true), QStringLiteral("窓関数=ハニング窓(補正あり)"));
    EXPECT_EQ(WindowText(2, false), QStringLiteral("窓関数=ハミング窓"));
    EXPECT_EQ(WindowText(3, true), QStringLiteral("窓関数=フラットトップ窓(補正あり)"));
    EXPECT_EQ(WindowText(4, true), QString());
}

TEST(Readouts, ResolutionText)
{
    TMeasureState state;
    state.data.ad_dnum = 1024;
    AnalysisSettings settings;
    // 31250/1024 is 30.518, so the default unit settings give 31250 samples per second. The
    // default analysis settings show absolute dBV with the Hanning window.
    EXPECT_EQ(ResolutionText(true, state.data, AdUnitSettings{}, settings),
              QStringLiteral("Δｆ= 30.518Hz / 絶対値[dBV] 表示 / 窓関数=ハニング窓"));
    settings.fAbsoGraph = 0;
    settings.whichWindowFunc = 0;
    settings.fWinFuncAdjust = 1;
    EXPECT_EQ(ResolutionText(true, state.data, AdUnitSettings{}, settings),
              QStringLiteral("Δｆ= 30.518Hz / 相対値[dB] 表示 / 窓関数=矩形波窓(補正なし)"));
    settings.whichWindowFunc = 7; // from a hand-edited file: the text ends after the dB part
    EXPECT_EQ(ResolutionText(true, state.data, AdUnitSettings{}, settings),
              QStringLiteral("Δｆ= 30.518Hz / 相対値[dB] 表示"));
    // With the first argument false there is no text at all, whatever the settings.
    EXPECT_EQ(ResolutionText(false, state.data, AdUnitSettings{}, settings), QString());
}

// The expected end stands on a line of its own below its heading, so a whole date and time
// fit the column beside the graphs.
TEST(Readouts, ExpectedEndGivesTheTimeTodayAndTheDateOtherwise)
{
    const QDateTime now(QDate(2026, 12, 1), QTime(9, 30, 0));
    // The second argument is in milliseconds: 65000 ms added to 9:30:00 gives 9:31:05 on the same
    // day, so only the time is shown.
    EXPECT_EQ(ExpectedEndText(now, 65000.0), QStringLiteral("終了予定\n9:31:05"));
    // 262144 samples at 1.25 per second: 2.4 days.
    EXPECT_EQ(ExpectedEndText(now, 262144.0 * 800.0), QStringLiteral("終了予定\n2026/12/03 19:45"));
}

} // namespace
} // namespace korvex
