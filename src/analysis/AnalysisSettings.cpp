// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/AnalysisSettings.h"

namespace korvex {
namespace {

// Positions 0..16 of the frequency scale, in 1-2-5 steps from 0.1 Hz to 10 kHz, then 16 kHz at the
// last position.
constexpr float kScaleFrequencies[kFrequencyPositions] = {
    0.1f,   0.2f,   0.5f,   1.0f,    2.0f,    5.0f,    10.0f,    20.0f,    50.0f,
    100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f, 16000.0f,
};

// These must stay in step with kScaleFrequencies, position for position.
const char* const kFrequencyItemTexts[kFrequencyPositions] = {
    "０．１Ｈｚ", "０．２Ｈｚ", "０．５Ｈｚ", "１Ｈｚ",     "２Ｈｚ",     "５Ｈｚ",
    "１０Ｈｚ",   "２０Ｈｚ",   "５０Ｈｚ",   "１００Ｈｚ", "２００Ｈｚ", "５００Ｈｚ",
    "１ｋＨｚ",   "２ｋＨｚ",   "５ｋＨｚ",   "１０ｋＨｚ", "１６ｋＨｚ",
};

// The text at position p shows ScaleDecibels(p): position 2 is 0 dB and position 20 is 20 - 200 =
// -180 dB.
const char* const kDecibelItemTexts[kDbPositions] = {
    "＋２０ｄＢ",   "＋１０ｄＢ",   "　　０ｄＢ",   "－１０ｄＢ",   "－２０ｄＢ",   "－３０ｄＢ",
    "－４０ｄＢ",   "－５０ｄＢ",   "－６０ｄＢ",   "－７０ｄＢ",   "－８０ｄＢ",   "－９０ｄＢ",
    "－１００ｄＢ", "－１１０ｄＢ", "－１２０ｄＢ", "－１３０ｄＢ", "－１４０ｄＢ", "－１５０ｄＢ",
    "－１６０ｄＢ", "－１７０ｄＢ", "－１８０ｄＢ",
};

} // namespace

// Both records return to the values their types give on value-initialisation.
void GetDefaults(AnalysisSettings& settings, AutoSaveSettings& autoSave)
{
    settings = AnalysisSettings{};
    autoSave = AutoSaveSettings{};
}

// A smaller index means a higher dB. On the absolute graph the top may move, but it must lie above
// the bottom and be at most 16, with the bottom at 3..20: max 0 (+20 dB) with min 5 (-30 dB)
// passes. Otherwise the top must sit at position 2 (0 dB).
bool IsValidDbRange(const AnalysisSettings& s)
{
    if (s.fAbsoGraph == 1) {
        return s.index_dB_max < s.index_dB_min && s.index_dB_max <= 16 && 3 <= s.index_dB_min &&
               s.index_dB_min <= 20;
    }
    return s.index_dB_max == 2 && 3 <= s.index_dB_min && s.index_dB_min <= 20;
}

QString SettingsRecordProblem(const AnalysisSettings& s)
{
    // The checks run in a fixed order and return only the first problem found, starting with the
    // seven switches.
    for (const uint8_t flag : {s.fWaveGraph, s.fSig_Volt, s.fWinFuncAdjust, s.fDCCut_FFT,
                               s.fDCCut_SigGraph, s.fLogGraph, s.fAbsoGraph}) {
        if (flag > 1)
            return QStringLiteral("a switch holds %1 instead of 0 or 1").arg(flag);
    }
    // The start must be strictly below the end, so start 3 with end 3 is rejected. The end may be
    // at most 16.
    if (s.index_FreqS < 0 || s.index_FreqE >= kFrequencyPositions || s.index_FreqS >= s.index_FreqE)
        return QStringLiteral("index_FreqS %1 and index_FreqE %2 give no frequency range (the "
                              "start must lie below the end, both within 0..%3)")
            .arg(s.index_FreqS)
            .arg(s.index_FreqE)
            .arg(kFrequencyPositions - 1);
    if (!IsValidDbRange(s))
        return QStringLiteral("index_dB_max %1 and index_dB_min %2 give no dB range the graphs "
                              "can draw (with fAbsoGraph %3)")
            .arg(s.index_dB_max)
            .arg(s.index_dB_min)
            .arg(s.fAbsoGraph);
    if (s.whichWindowFunc < 0 || s.whichWindowFunc > 3)
        return QStringLiteral("whichWindowFunc %1 is not one of 0..3").arg(s.whichWindowFunc);
    if (s.DataCountSel < 0 || s.DataCountSel >= kDataCountItems)
        return QStringLiteral("DataCountSel %1 is not one of 0..%2")
            .arg(s.DataCountSel)
            .arg(kDataCountItems - 1);
    // DataCountMax must equal a count the list offers, for example 4096, and not an arbitrary
    // number such as 5000.
    if (!IsSelectableDataCount(s.DataCountMax))
        return QStringLiteral("DataCountMax %1 is not a selectable count").arg(s.DataCountMax);
    // An empty string is the one sign of a valid record.
    return QString();
}

// Items 0..7 double from 1024, so item 3 gives 8192 and item 7 gives 131072. Item 8, -1 and any
// other value fall to kMaxDataCount.
int32_t DataCountForItem(int32_t item)
{
    if (item < 0 || item > 7)
        return kMaxDataCount;
    return 1024 << item;
}

// This matches against DataCountForItem for each item, so a count reached only through the
// fallback still counts as selectable.
bool IsSelectableDataCount(int32_t count)
{
    for (int32_t item = 0; item < kDataCountItems; ++item) {
        if (DataCountForItem(item) == count)
            return true;
    }
    return false;
}

// A position outside 0..16 gives 0 Hz.
float ScaleFrequency(int32_t position)
{
    if (position < 0 || position >= kFrequencyPositions)
        return 0.0f;
    return kScaleFrequencies[position];
}

// There is no range check here: a position outside 0..20 gives a value beyond the scale, such as
// 21 giving -190.
int32_t ScaleDecibels(int32_t position)
{
    return 20 - 10 * position;
}

QString FrequencyItemText(int32_t position)
{
    if (position < 0 || position >= kFrequencyPositions)
        return {};
    return QString::fromUtf8(kFrequencyItemTexts[position]);
}

QString DecibelItemText(int32_t position)
{
    if (position < 0 || position >= kDbPositions)
        return {};
    return QString::fromUtf8(kDecibelItemTexts[position]);
}

// The text comes from DataCountForItem, so what the list shows always matches the count that is
// used.
QString DataCountItemText(int32_t item)
{
    if (item < 0 || item >= kDataCountItems)
        return {};
    return QString::number(DataCountForItem(item));
}

} // namespace korvex
