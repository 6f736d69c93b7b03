// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SpectrumLabels.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvex {
namespace {

// The spectrum box of the smallest window with the waveform shown.
const QRect kBox(56, 228, 624, 187);

// Every rect starts at (3, 4), so a label the placement hides can be recognised by keeping x = 3.
template <size_t N> std::array<QRect, N> labelsOfSize(int width, int height)
{
    std::array<QRect, N> labels;
    labels.fill(QRect(3, 4, width, height));
    return labels;
}

std::vector<int> visibleLabels(const std::array<LabelPlace, kFrequencyLabelCount>& places)
{
    std::vector<int> shown;
    for (int i = 0; i < kFrequencyLabelCount; ++i) {
        if (places[i].visible)
            shown.push_back(i);
    }
    return shown;
}

TEST(FrequencyLabelTexts, WideLogarithmicRangesUseTheShortSet)
{
    // The default range uses the short set: a full name with unit at each decade, bare "2" and "5"
    // between them, and "16" at the end.
    const FrequencyLabelTexts texts = FrequencyLabelTextsFor(AnalysisSettings{});
    const char* const expected[] = {"0.1Hz", "2", "5", "1Hz",  "2", "5", "10Hz",  "2", "5",
                                    "100Hz", "2", "5", "1kHz", "2", "5", "10kHz", "16"};
    for (int i = 0; i < kFrequencyLabelCount; ++i) {
        ASSERT_TRUE(texts[i].has_value());
        EXPECT_EQ(*texts[i], QString::fromLatin1(expected[i])) << i;
    }
}

// A span of three index steps names every label with its unit, including labels outside the range
// such as index 16. Widening the span to four steps (start 8) brings back the short "2".
TEST(FrequencyLabelTexts, RangesOfThreeStepsOrLessNameEveryLabelInFull)
{
    AnalysisSettings s;
    s.index_FreqS = 9;  // 100 Hz
    s.index_FreqE = 12; // 1 kHz
    const FrequencyLabelTexts texts = FrequencyLabelTextsFor(s);
    EXPECT_EQ(*texts[10], QStringLiteral("200Hz"));
    EXPECT_EQ(*texts[11], QStringLiteral("500Hz"));
    EXPECT_EQ(*texts[16], QStringLiteral("16kHz"));
    s.index_FreqS = 8;
    EXPECT_EQ(*FrequencyLabelTextsFor(s)[10], QStringLiteral("2"));
}

// On the linear axis, only the first LinearLabelCount indices get text and the rest are empty
// optionals. An end index with no linear set leaves all 17 empty.
TEST(FrequencyLabelTexts, LinearAxisNamesOnlyTheLabelsOfItsSet)
{
    AnalysisSettings s;
    s.fLogGraph = 0;
    s.index_FreqE = 13; // 2 kHz
    const FrequencyLabelTexts texts = FrequencyLabelTextsFor(s);
    const char* const expected[] = {"0", "0.5", "1", "1.5", "2kHz"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(*texts[i], QString::fromLatin1(expected[i]));
    for (int i = 5; i < kFrequencyLabelCount; ++i)
        EXPECT_FALSE(texts[i].has_value()) << i;

    s.index_FreqE = 5; // not an end the linear axis offers
    for (const auto& text : FrequencyLabelTextsFor(s))
        EXPECT_FALSE(text.has_value());
}

// Each end index from 6 to 16 has its own count, and the last label of its set names the end with
// its unit. Indices outside 6 to 16 have no set, and an index past the set gives an empty string.
TEST(LinearLabelSets, HaveTheirCountsAndEndTexts)
{
    const int counts[] = {6, 5, 6, 6, 5, 6, 6, 5, 6, 6, 5};
    const char* const ends[] = {"10Hz",   "20Hz", "50Hz", "100Hz", "200Hz", "500Hz",
                                "1000Hz", "2kHz", "5kHz", "10kHz", "16kHz"};
    for (int e = 6; e <= 16; ++e) {
        EXPECT_EQ(LinearLabelCount(e), counts[e - 6]);
        EXPECT_EQ(LinearLabelText(e, counts[e - 6] - 1), QString::fromLatin1(ends[e - 6]));
    }
    EXPECT_EQ(LinearLabelCount(5), 0);
    EXPECT_EQ(LinearLabelCount(17), 0);
    EXPECT_TRUE(LinearLabelText(16, 5).isEmpty());
}

// Index i stands for (2 - i) * 10 dB, so index 0 is 20 and index 20 is -180. The unit appears only
// at the two ends of the default range, indices 2 and 10. It is dBV when fAbsoGraph is set and dB
// otherwise.
TEST(DecibelLabelTexts, CarryTheUnitAtTheTwoEndsOfTheAxis)
{
    AnalysisSettings s;
    auto texts = DecibelLabelTextsFor(s);
    EXPECT_EQ(texts[0], QStringLiteral("20"));
    EXPECT_EQ(texts[1], QStringLiteral("10"));
    EXPECT_EQ(texts[2], QStringLiteral("0dBV"));
    EXPECT_EQ(texts[3], QStringLiteral("-10"));
    EXPECT_EQ(texts[10], QStringLiteral("-80dBV"));
    EXPECT_EQ(texts[20], QStringLiteral("-180"));
    s.fAbsoGraph = 0;
    texts = DecibelLabelTextsFor(s);
    EXPECT_EQ(texts[2], QStringLiteral("0dB"));
    EXPECT_EQ(texts[10], QStringLiteral("-80dB"));
}

TEST(FrequencyLabelPlacement, LogarithmicLabelsSkipWhatWouldOverlapTheLastShownLabel)
{
    // With labels 60 wide only every other label fits, and all of them sit at the box bottom plus
    // 5, that is 228 + 187 + 5 = 420.
    const auto places =
        PlaceFrequencyLabels(AnalysisSettings{}, kBox, labelsOfSize<kFrequencyLabelCount>(60, 12));
    ASSERT_TRUE(places.has_value());
    for (const LabelPlace& place : *places)
        EXPECT_EQ(place.topLeft.y(), 228 + 187 + 5);
    // The start label ends at 76 for this rule; then each label is shown only when its left
    // edge lies right of the last shown label's right edge (left + 60).
    EXPECT_EQ(visibleLabels(*places), (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14, 16}));
    EXPECT_EQ((*places)[0].topLeft.x(), 56);
    EXPECT_EQ((*places)[1].topLeft.x(), 63); // hidden: 63 is not right of 76
    // Labels between the ends are centred on their frequency: 0.5 Hz lies log10(5) / 5.204 of the
    // way along, about 84 pixels in, and 56 + 84 - 30 is about 110.
    EXPECT_EQ((*places)[2].topLeft.x(), 110);
    EXPECT_EQ((*places)[6].topLeft.x(), 266);
    // The end label is centred on the end of the axis even though it overlaps label 14.
    EXPECT_EQ((*places)[16].topLeft.x(), 56 + 624 - 30);

    const auto narrow =
        PlaceFrequencyLabels(AnalysisSettings{}, kBox, labelsOfSize<kFrequencyLabelCount>(30, 12));
    EXPECT_EQ(visibleLabels(*narrow).size(), 17u);
    // At width 30 nothing collides, so all 17 show. Label 1 then moves right by the smaller half
    // width, from 63 to 78.
    EXPECT_EQ((*narrow)[1].topLeft.x(), 78);
}

TEST(FrequencyLabelPlacement, LabelsOutsideTheRangeAreHidden)
{
    AnalysisSettings s;
    s.index_FreqS = 6;  // 10 Hz
    s.index_FreqE = 13; // 2 kHz
    // From 10 Hz to 2 kHz, only indices 6 to 13 are visible. The first sits at the box left and
    // the last is centred on the box right, 680 - 20 / 2.
    const auto places = PlaceFrequencyLabels(s, kBox, labelsOfSize<kFrequencyLabelCount>(20, 12));
    ASSERT_TRUE(places.has_value());
    EXPECT_EQ(visibleLabels(*places), (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ((*places)[6].topLeft.x(), 56);
    EXPECT_EQ((*places)[13].topLeft.x(), 56 + 624 - 10);
    EXPECT_EQ((*places)[3].topLeft.x(), 3); // a hidden label keeps its left edge
}

TEST(FrequencyLabelPlacement, LinearLabelsSpreadEvenlyWithTheLastRightAligned)
{
    // The five visible labels are 624 / 4 = 156 apart. The first is left-aligned at the box edge,
    // the middle ones are centred (minus half of 20), and the last is right-aligned by its own
    // width of 36.
    AnalysisSettings s;
    s.fLogGraph = 0;
    auto labels = labelsOfSize<kFrequencyLabelCount>(20, 12);
    labels[4].setWidth(36); // "16kHz"
    const auto places = PlaceFrequencyLabels(s, kBox, labels);
    ASSERT_TRUE(places.has_value());
    EXPECT_EQ(visibleLabels(*places), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ((*places)[0].topLeft, QPoint(56, 420));
    EXPECT_EQ((*places)[1].topLeft.x(), 56 + 156 - 10);
    EXPECT_EQ((*places)[3].topLeft.x(), 56 + 3 * 156 - 10);
    EXPECT_EQ((*places)[4].topLeft.x(), 56 + 624 - 36);
}

// Equal log start and end give nullopt. So does a linear end index with no label set, such as 4.
TEST(FrequencyLabelPlacement, AxesThatCannotBeMappedLeaveTheLabelsAlone)
{
    AnalysisSettings s;
    s.index_FreqS = s.index_FreqE = 12;
    EXPECT_FALSE(PlaceFrequencyLabels(s, kBox, labelsOfSize<kFrequencyLabelCount>(20, 12)));
    s.fLogGraph = 0;
    s.index_FreqE = 4;
    EXPECT_FALSE(PlaceFrequencyLabels(s, kBox, labelsOfSize<kFrequencyLabelCount>(20, 12)));
}

TEST(DecibelLabelPlacement, LabelsSitOnTheirDivisionRightAlignedLeftOfTheBox)
{
    auto labels = labelsOfSize<kDecibelLabelCount>(18, 13);
    labels[2].setWidth(30);
    // Each label is right-aligned 2 pixels left of the box, so its x depends on its own width: 30
    // for index 2, 18 for the rest.
    const auto places = PlaceDecibelLabels(AnalysisSettings{}, kBox, labels);
    ASSERT_TRUE(places.has_value());
    // Pitch 187 / 8 = 23.375; top = trunc((i - 2) * 23.375 - 6) + 228 + 1.
    EXPECT_EQ((*places)[2].topLeft, QPoint(56 - 30 - 2, 223));
    EXPECT_EQ((*places)[3].topLeft, QPoint(56 - 18 - 2, 246)); // 17.375
    EXPECT_EQ((*places)[10].topLeft.y(), 410);                 // 181
    EXPECT_EQ((*places)[0].topLeft.y(), 177); // above the axis: trunc(-52.75) + 229
    // Labels 0 and 1 get a position above the axis but stay hidden; only indices 2 to 10, the
    // default range, are visible.
    for (int i = 0; i < kDecibelLabelCount; ++i)
        EXPECT_EQ((*places)[i].visible, i >= 2 && i <= 10) << i;
}

TEST(DecibelLabelPlacement, ThinsOutWhenTheLabelsDoNotFitThePitch)
{
    // A box 100 pixels high with D = 8: pitch 12.5.
    const QRect box(56, 16, 624, 100);
    struct Case
    {
        int height;
        std::vector<int> shown; // offsets from the top label
    };
    const Case cases[] = {
        {8, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, // 1.5 h = 12 < 12.5
        {10, {0, 2, 4, 6, 8}},            // 0.7 h = 7 < 12.5
        {20, {0, 3, 6}},                  // 20 < 25
        {30, {0, 4, 8}},                  // 30 < 37.5
        {40, {0, 8}},                     // only the ends
    };
    for (const Case& c : cases) {
        const auto places = PlaceDecibelLabels(AnalysisSettings{}, box,
                                               labelsOfSize<kDecibelLabelCount>(18, c.height));
        ASSERT_TRUE(places.has_value());
        std::vector<int> shown;
        for (int i = 0; i < kDecibelLabelCount; ++i) {
            if ((*places)[i].visible)
                shown.push_back(i - 2);
        }
        EXPECT_EQ(shown, c.shown) << "label height " << c.height;
    }
}

// Equal ends, a top index of 0, a top below the bottom, a negative top, and a bottom of 21 (past
// index 20) all give nullopt.
TEST(DecibelLabelPlacement, RangesTheDialogCannotProduceLeaveTheLabelsAlone)
{
    const auto labels = labelsOfSize<kDecibelLabelCount>(18, 13);
    const std::pair<int, int> ranges[] = {{2, 2}, {0, 2}, {5, 4}, {-1, 10}, {2, 21}};
    for (const auto& [top, bottom] : ranges) {
        AnalysisSettings s;
        s.index_dB_max = top;
        s.index_dB_min = bottom;
        EXPECT_FALSE(PlaceDecibelLabels(s, kBox, labels)) << top << " " << bottom;
    }
}

} // namespace
} // namespace korvex
