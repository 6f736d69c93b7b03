// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SettingsRanges.h"
#include "analysis/AnalysisSettings.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvex {
namespace {

struct ItemCase
{
    int32_t changed;  // the list the user moved
    int32_t other;    // the other list before
    int32_t expected; // the other list after
};

// Items of the start/top list are positions; the end list starts at position 6, the bottom
// list at position 3.
TEST(SettingsRanges, AFrequencyStartAtOrAboveTheEndPushesTheEndUp)
{
    const ItemCase cases[] = {
        {14, 8, 9},   // 5 kHz chosen as start while the end is 5 kHz: the end goes to 10 kHz
        {14, 10, 10}, // 5 kHz below 16 kHz: nothing moves
        {6, 0, 1},    // 10 Hz over 10 Hz: 20 Hz
        {5, 0, 0},    // 5 Hz below 10 Hz
        {0, 0, 0},
    };
    for (const ItemCase& c : cases)
        EXPECT_EQ(FreqEndItemForStart(c.changed, c.other), c.expected)
            << c.changed << " " << c.other;
}

TEST(SettingsRanges, AFrequencyEndAtOrBelowTheStartPullsTheStartDown)
{
    const ItemCase cases[] = {
        {0, 6, 5},   // 10 Hz chosen as end while the start is 10 Hz: the start goes to 5 Hz
        {0, 14, 5},  // 10 Hz below 5 kHz
        {8, 14, 13}, // 5 kHz over 5 kHz: 2 kHz
        {9, 14, 14}, // 10 kHz above 5 kHz: nothing moves
        {10, 0, 0},
    };
    for (const ItemCase& c : cases)
        EXPECT_EQ(FreqStartItemForEnd(c.other, c.changed), c.expected)
            << c.changed << " " << c.other;
}

TEST(SettingsRanges, TheDecibelListsKeepTheTopAboveTheBottom)
{
    // -50 dB chosen as top while the bottom is -50 dB: the bottom goes to -60 dB.
    EXPECT_EQ(DbBottomItemForTop(7, 4), 5);
    EXPECT_EQ(DbBottomItemForTop(16, 0), 14); // -140 dB over -10 dB: -150 dB
    EXPECT_EQ(DbBottomItemForTop(6, 4), 4);   // -40 dB above -50 dB: nothing moves
    EXPECT_EQ(DbBottomItemForTop(0, 17), 17);
    // -10 dB chosen as bottom while the top is -10 dB: the top goes to 0 dB.
    EXPECT_EQ(DbTopItemForBottom(3, 0), 2);
    EXPECT_EQ(DbTopItemForBottom(16, 0), 2);   // -10 dB below -140 dB
    EXPECT_EQ(DbTopItemForBottom(16, 13), 15); // -140 dB at -140 dB: -130 dB
    EXPECT_EQ(DbTopItemForBottom(16, 14), 16);
}

struct FitCase
{
    const char* what;
    AnalysisSettings given;
    AnalysisSettings expected;
};

AnalysisSettings with(std::function<void(AnalysisSettings&)> change)
{
    AnalysisSettings s;
    change(s);
    return s;
}

TEST(SettingsRanges, FitToDialogListsPutsEveryChoiceOnTheLists)
{
    const FitCase cases[] = {
        {"defaults stay", AnalysisSettings{}, AnalysisSettings{}},
        {"bottom above -10 dB is lowered", with([](auto& s) { s.index_dB_min = 1; }),
         with([](auto& s) { s.index_dB_min = 3; })},
        {"a bottom of +10 dB and a top of +20 dB stay in order", with([](auto& s) {
             s.index_dB_max = 0;
             s.index_dB_min = 1;
         }),
         with([](auto& s) {
             s.index_dB_max = 0;
             s.index_dB_min = 3;
         })},
        {"top at the bottom moves 10 dB up", with([](auto& s) {
             s.index_dB_max = 10;
             s.index_dB_min = 10;
         }),
         with([](auto& s) {
             s.index_dB_max = 9;
             s.index_dB_min = 10;
         })},
        {"a top below the top list's last item", with([](auto& s) {
             s.index_dB_max = 18;
             s.index_dB_min = 20;
         }),
         with([](auto& s) {
             s.index_dB_max = 16;
             s.index_dB_min = 20;
         })},
        {"a relative axis gets its 0 dB top", with([](auto& s) {
             s.fAbsoGraph = 0;
             s.index_dB_max = 5;
         }),
         with([](auto& s) {
             s.fAbsoGraph = 0;
             s.index_dB_max = 2;
         })},
        {"start beyond the start list", with([](auto& s) {
             s.index_FreqS = 15;
             s.index_FreqE = 16;
         }),
         with([](auto& s) {
             s.index_FreqS = 14;
             s.index_FreqE = 16;
         })},
        {"end below the end list", with([](auto& s) {
             s.index_FreqS = 2;
             s.index_FreqE = 4;
         }),
         with([](auto& s) {
             s.index_FreqS = 2;
             s.index_FreqE = 6;
         })},
        {"start at the end", with([](auto& s) {
             s.index_FreqS = 9;
             s.index_FreqE = 9;
         }),
         with([](auto& s) {
             s.index_FreqS = 8;
             s.index_FreqE = 9;
         })},
        {"negative positions", with([](auto& s) {
             s.index_FreqS = -3;
             s.index_FreqE = -1;
             s.index_dB_max = -4;
         }),
         with([](auto& s) {
             s.index_FreqS = 0;
             s.index_FreqE = 6;
             s.index_dB_max = 0;
         })},
        {"unknown window and count", with([](auto& s) {
             s.whichWindowFunc = 7;
             s.DataCountSel = 12;
         }),
         with([](auto& s) {
             s.whichWindowFunc = 0;
             s.DataCountSel = 8;
         })},
        {"negative window and count", with([](auto& s) {
             s.whichWindowFunc = -1;
             s.DataCountSel = -1;
         }),
         with([](auto& s) {
             s.whichWindowFunc = 0;
             s.DataCountSel = 8;
         })},
    };
    for (const FitCase& c : cases) {
        AnalysisSettings fitted = c.given;
        FitToDialogLists(fitted);
        EXPECT_EQ(fitted, c.expected) << c.what;
        EXPECT_TRUE(IsValidDbRange(fitted)) << c.what;
    }
}

} // namespace
} // namespace korvex

namespace korvex {
namespace {

// Whatever the dialog is handed, it hands back a record the one settings rule takes, so that
// what the dialog makes is always written and read back.
TEST(SettingsRanges, WhatTheDialogListsShowIsAValidSettingsRecord)
{
    for (int32_t start = -1; start <= kFrequencyPositions; ++start) {
        for (int32_t end = -1; end <= kFrequencyPositions; ++end) {
            for (int32_t top = -1; top <= kDbPositions; top += 3) {
                for (int32_t bottom = -1; bottom <= kDbPositions; bottom += 2) {
                    for (uint8_t absolute : {0, 1}) {
                        AnalysisSettings s;
                        s.index_FreqS = start;
                        s.index_FreqE = end;
                        s.index_dB_max = top;
                        s.index_dB_min = bottom;
                        s.fAbsoGraph = absolute;
                        s.whichWindowFunc = (start + end) % 7 - 1;
                        s.DataCountSel = (top + bottom) % 12 - 1;
                        FitToDialogLists(s);
                        ASSERT_EQ(SettingsRecordProblem(s), QString())
                            << start << ' ' << end << ' ' << top << ' ' << bottom << ' '
                            << int{absolute};
                    }
                }
            }
        }
    }
    // And the rule refuses what the dialog would have to change.
    AnalysisSettings reversed;
    reversed.index_FreqS = 12;
    reversed.index_FreqE = 10;
    EXPECT_FALSE(SettingsRecordProblem(reversed).isEmpty());
    AnalysisSettings relative;
    relative.fAbsoGraph = 0;
    relative.index_dB_max = 5;
    EXPECT_FALSE(SettingsRecordProblem(relative).isEmpty());
    EXPECT_EQ(SettingsRecordProblem(AnalysisSettings{}), QString());
}

} // namespace
} // namespace korvex
