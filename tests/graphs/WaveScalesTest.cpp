// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/WaveScales.h"
#include "GraphTestData.h"
#include "graphs/WaveLabels.h"

#include <gtest/gtest.h>

#include <climits>

namespace korvex {
namespace {

TEST(CodeRange, SpansTheRecordsCodesOrMidScaleWithoutData)
{
    test::Record data;
    test::Record ref;
    // A record that has not been resized holds no samples, so the range sits around mid-scale
    // 8388608, ten codes either way: 8388618 and 8388598.
    EXPECT_EQ(CodeRangeOf(data.data).max, 8388618);
    EXPECT_EQ(CodeRangeOf(data.data).min, 8388598);
    // The reference, also empty, leaves the same top of 8388618.
    EXPECT_EQ(CodeRangeOf(data.data, ref.data).max, 8388618);

    data.resize(4);
    data.codes = {8000000, 9000000, 8500000, 8100000};
    // The range is taken from the smallest and largest of the four codes, 8000000 and 9000000,
    // whatever their order.
    EXPECT_EQ(CodeRangeOf(data.data).max, 9000000);
    EXPECT_EQ(CodeRangeOf(data.data).min, 8000000);
    ref.resize(3);
    ref.codes = {7000000, 8200000, 8300000};
    // With a reference the range covers both records: the data's 9000000 stays the top and the
    // reference's 7000000 becomes the bottom.
    EXPECT_EQ(CodeRangeOf(data.data, ref.data).max, 9000000);
    EXPECT_EQ(CodeRangeOf(data.data, ref.data).min, 7000000);
    // An empty record as the second argument still gives the first record's minimum of 7000000.
    EXPECT_EQ(CodeRangeOf(ref.data, test::Record().data).min, 7000000);
}

TEST(VoltRange, TakesEachRecordWithoutItsMeanWhenAsked)
{
    test::Record data;
    // With no samples the volt range is plus and minus 0.001.
    EXPECT_EQ(VoltRangeOf(data.data, false).max, 0.001f);
    EXPECT_EQ(VoltRangeOf(data.data, false).min, -0.001f);
    data.resize(2);
    data.data.voltMax = 1.2f;
    data.data.voltMin = 0.8f;
    data.data.voltMean = 1.0f;
    EXPECT_FLOAT_EQ(VoltRangeOf(data.data, false).max, 1.2f);
    // Asked to remove the mean, each bound is taken relative to voltMean: 1.2 − 1.0 = 0.2 and 0.8
    // − 1.0 = −0.2.
    EXPECT_FLOAT_EQ(VoltRangeOf(data.data, true).max, 0.2f);
    EXPECT_FLOAT_EQ(VoltRangeOf(data.data, true).min, -0.2f);

    test::Record ref;
    ref.resize(2);
    ref.data.voltMax = 0.1f;
    ref.data.voltMin = -0.5f;
    ref.data.voltMean = -0.1f;
    EXPECT_FLOAT_EQ(VoltRangeOf(data.data, ref.data, false).max, 1.2f);
    EXPECT_FLOAT_EQ(VoltRangeOf(data.data, ref.data, false).min, -0.5f);
    // Each record loses its own mean before the two are merged: the reference gives 0.1 − (−0.1) =
    // 0.2 and −0.5 − (−0.1) = −0.4, so the merged range runs from 0.2 to −0.4.
    EXPECT_FLOAT_EQ(VoltRangeOf(data.data, ref.data, true).max, 0.2f);
    EXPECT_FLOAT_EQ(VoltRangeOf(data.data, ref.data, true).min, -0.4f);
    // With the data record empty, the top is the reference's 0.1.
    EXPECT_FLOAT_EQ(VoltRangeOf(test::Record().data, ref.data, false).max, 0.1f);
}

TEST(WaveTimeSpan, TakesTheLongerRecordOrTheMeasurementToCome)
{
    test::Record data;
    test::Record ref;
    AdUnitSettings unit; // 31250 sps: 0.032 ms
    AnalysisSettings settings;
    // With both records empty the span is the measurement still to come: 0.032 ms per sample times
    // the 262144 samples the default settings give, 8388.608 ms.
    EXPECT_FLOAT_EQ(WaveTimeSpan(data.data, ref.data, unit, settings), 0.032f * 262144);
    settings.DataCountMax = 1024;
    unit.spsSel = 0; // 800 ms
    // 1024 samples at 800 ms each make 819200 ms.
    EXPECT_FLOAT_EQ(WaveTimeSpan(data.data, ref.data, unit, settings), 819200.0f);

    data.resize(1024);
    ref.resize(4096);
    // The longer record decides: 4096 × 0.032 = 131.072 ms, even though the unit now reads 800 ms
    // per sample, so a recorded span does not follow the unit's current rate.
    EXPECT_FLOAT_EQ(WaveTimeSpan(data.data, ref.data, unit, settings), 131.072f);
    EXPECT_FLOAT_EQ(WaveTimeSpan(data.data, test::Record().data, unit, settings), 32.768f);
    // Which of the two arguments is empty does not matter; the record with samples decides either
    // way.
    EXPECT_FLOAT_EQ(WaveTimeSpan(test::Record().data, ref.data, unit, settings), 131.072f);
}

TEST(VerticalMapping, RangeFillsTheMiddleTwoThirds)
{
    const VerticalMapping mapping(0.6f, -0.6f, 180);
    // The span is the range widened by half, 1.2 × 1.5 = 1.8, so the range takes the middle two
    // thirds of it.
    EXPECT_FLOAT_EQ(mapping.span(), 1.8f);
    // The offset lies a sixth of the span below the minimum: −0.6 − 0.3 = −0.9.
    EXPECT_FLOAT_EQ(mapping.offset(), -0.9f);
    // The expected rows follow 180 × (1 − (value − mean + 0.9) / 1.8); for 0.6 that is 180 × (1 −
    // 1.5 / 1.8) = 30.
    EXPECT_EQ(mapping.yOf(0.6f, 0.0f), 30);   // Hb / 6
    EXPECT_EQ(mapping.yOf(0.0f, 0.0f), 90);   // Hb / 2
    EXPECT_EQ(mapping.yOf(-0.6f, 0.0f), 150); // 5 Hb / 6
    EXPECT_EQ(mapping.yOf(1.6f, 1.0f), 30);   // the record's mean removed
    // Rows outside the box are neither clamped nor rounded: the fraction is cut toward zero.
    EXPECT_EQ(mapping.yOf(5.0f, 0.0f), -409); // far above: -409.99 toward zero
}

TEST(VerticalMapping, EqualSamplesLieOnTheMiddleRow)
{
    const VerticalMapping flat(0.25f, 0.25f, 185);
    // A range with no height still puts its sample on the middle row, 185 / 2 = 92.5 cut to 92,
    // with or without the mean taken off.
    EXPECT_EQ(flat.yOf(0.25f, 0.0f), 92);
    EXPECT_EQ(flat.yOf(0.25f, 0.25f), 92);
    // The same holds for a flat range of raw codes at mid-scale.
    const VerticalMapping codes(8388608.0f, 8388608.0f, 185);
    EXPECT_EQ(codes.yOf(8388608.0f, 0.0f), 92);
}

TEST(CodeConversion, MidScaleIsZeroAndFullScaleTwoAndAHalfVolts)
{
    EXPECT_EQ(CodeToMicrovolts(8388608), 0.0f);
    // Each code step is 2500000 / 8388607 µV, so the 8388607 steps from mid-scale up to 16777215
    // make exactly 2.5 V.
    EXPECT_FLOAT_EQ(CodeToMicrovolts(16777215), 2500000.0f);
    // Code 0 lies 8388608 steps below mid-scale, one more than full scale lies above it, so it
    // reads 0.298 µV beyond −2.5 V.
    EXPECT_FLOAT_EQ(CodeToMicrovolts(0), -2500000.298f);
    EXPECT_FLOAT_EQ(CodeToMicrovolts(8388618), 2.98023259f);
    // CodeSpanToMicrovolts scales a difference of codes with the same step, without the mid-scale
    // offset.
    EXPECT_FLOAT_EQ(CodeSpanToMicrovolts(8388607), 2500000.0f);
    EXPECT_FLOAT_EQ(CodeSpanToMicrovolts(10), 2.98023259f);
    EXPECT_EQ(CodeSpanToMicrovolts(0), 0.0f);
}

// A data file may hold any int32 code. Below -2139095040 the code's distance from mid-scale
// overflowed 32 bits and came out positive; the widest span of two codes needs 33 bits.
TEST(CodeConversion, EveryInt32CodeHasItsValue)
{
    // The expected values are worked out in double from the same step, where nothing overflows.
    const double microvoltsPerCode = 2500000.0 / 8388607.0;
    // These codes straddle −2139095040, the lowest code whose distance from mid-scale, code −
    // 8388608, still fits in int32, and add both int32 extremes.
    for (const int32_t code : {INT32_MIN, -2139095041, -2139095040, INT32_MAX}) {
        const double expected = (static_cast<double>(code) - 8388608.0) * microvoltsPerCode;
        EXPECT_FLOAT_EQ(CodeToMicrovolts(code), static_cast<float>(expected)) << code;
    }
    // −2139095041 is the first code past that limit; it must still read below zero.
    EXPECT_LT(CodeToMicrovolts(-2139095041), 0.0f);
    // INT32_MAX − INT32_MIN = 4294967295 needs 33 bits, so the span is passed as int64.
    const int64_t widest = int64_t{INT32_MAX} - INT32_MIN;
    EXPECT_FLOAT_EQ(CodeSpanToMicrovolts(widest),
                    static_cast<float>(static_cast<double>(widest) * microvoltsPerCode));
}

TEST(VoltLabelTexts, BandsChooseDecimalsAndUnit)
{
    struct Case
    {
        float max, min;
        const char* top;
        const char* middle;
        const char* bottom;
        const char* unit;
    };
    // Each row gives max and min in volts. The middle label is their midpoint: (0.005 + (−0.001))
    // / 2 = 0.002 V reads 2.00 in the mV band that 5 mV picks.
    const Case cases[] = {
        {0.05f, -0.05f, "50.0", "0.0", "-50.0", "[mV]"},
        {0.2f, -0.2f, "0.20", "0.00", "-0.20", "[V]"},
        {1.5f, 0.5f, "1.50", "1.00", "0.50", "[V]"},
        {0.005f, -0.001f, "5.00", "2.00", "-1.00", "[mV]"},
        {0.0005f, 0.0f, "0.500", "0.250", "0.000", "[mV]"},
        {0.00005f, -0.00005f, "50.0", "0.0", "-50.0", "[uV]"},
        {0.000005f, 0.0f, "5.00", "2.50", "0.00", "[uV]"},
        {0.0000005f, -0.0000005f, "500.0", "0.0", "-500.0", "[nV]"},
        {0.001f, -0.002f, "1.00", "-0.50", "-2.00", "[mV]"}, // the larger magnitude decides
        // A centred signal whose middle comes out a hair below zero reads "0.00", not "-0.00";
        // so does any label that rounds to zero.
        {0.3f, -0.30001f, "0.30", "0.00", "-0.30", "[V]"},
        {0.0002f, -0.0000001f, "0.200", "0.100", "0.000", "[mV]"},
    };
    for (const Case& c : cases) {
        // The brace pair is the range, max first.
        const VerticalLabelTexts texts = VoltLabelTexts({c.max, c.min});
        EXPECT_EQ(texts.max, QString::fromLatin1(c.top)) << c.max;
        EXPECT_EQ(texts.zero, QString::fromLatin1(c.middle)) << c.max;
        EXPECT_EQ(texts.min, QString::fromLatin1(c.bottom)) << c.max;
        EXPECT_EQ(texts.unit, QString::fromLatin1(c.unit)) << c.max;
    }
}

TEST(CodeLabelTexts, ShowTheCodesAndTheirIntegerMiddle)
{
    // A default CodeRange gives the same mid-scale plus and minus ten codes that CodeRangeOf gives
    // an empty record.
    VerticalLabelTexts texts = CodeLabelTexts(CodeRange{});
    EXPECT_EQ(texts.max, QStringLiteral("8388618"));
    EXPECT_EQ(texts.zero, QStringLiteral("8388608"));
    EXPECT_EQ(texts.min, QStringLiteral("8388598"));
    EXPECT_EQ(texts.unit, QStringLiteral("[digit]"));
    texts = CodeLabelTexts({16777215, 0});
    // (16777215 + 0) / 2 is 8388607.5; the middle label keeps only the whole part.
    EXPECT_EQ(texts.zero, QStringLiteral("8388607"));
}

// Codes beyond 24 bits (a file may hold any 32-bit code) do not fit the room the labels
// have: they are shortened so that it shows, never cut at their first digits.
TEST(CodeLabelTexts, WideCodesAreShortenedVisibly)
{
    // Texts of up to eight characters stand whole; longer ones become three significant digits and
    // an exponent, so 999600000 rounds up to 1.00e9. Middles come out without int32 overflow:
    // INT32_MAX and INT32_MIN average to −0.5, shown as 0.
    const struct
    {
        int32_t max;
        int32_t min;
        const char* top;
        const char* middle;
        const char* bottom;
    } cases[] = {
        {16777215, -9999999, "16777215", "3388608", "-9999999"},
        {2147483647, -2147483647 - 1, "2.15e9", "0", "-2.15e9"},
        {99999999, -100000000, "99999999", "0", "-1.00e8"},
        {999600000, 0, "1.00e9", "5.00e8", "0"},
        {2147483647, 2147483646, "2.15e9", "2.15e9", "2.15e9"},
    };
    for (const auto& c : cases) {
        const VerticalLabelTexts texts = CodeLabelTexts({c.max, c.min});
        EXPECT_EQ(texts.max, QString::fromLatin1(c.top)) << c.max;
        EXPECT_EQ(texts.min, QString::fromLatin1(c.bottom)) << c.min;
        EXPECT_EQ(texts.zero, QString::fromLatin1(c.middle)) << c.max;
    }
}

TEST(FormatTimeSpan, NamesMicrosecondsMillisecondsAndSeconds)
{
    // Input is in milliseconds: below 1 it prints whole microseconds, below 1000 milliseconds with
    // two decimals, and from 1000 up seconds with three.
    EXPECT_EQ(FormatTimeSpan(0.5f), QStringLiteral("500us"));
    EXPECT_EQ(FormatTimeSpan(0.032f), QStringLiteral("32us"));
    EXPECT_EQ(FormatTimeSpan(1.0f), QStringLiteral("1.00ms"));
    EXPECT_EQ(FormatTimeSpan(32.768f), QStringLiteral("32.77ms"));
    EXPECT_EQ(FormatTimeSpan(131.072f), QStringLiteral("131.07ms"));
    EXPECT_EQ(FormatTimeSpan(999.99f), QStringLiteral("999.99ms"));
    EXPECT_EQ(FormatTimeSpan(1000.0f), QStringLiteral("1.000s"));
    // 8388.608 ms is the span of an empty record under default settings.
    EXPECT_EQ(FormatTimeSpan(8388.608f), QStringLiteral("8.389s"));
    EXPECT_EQ(FormatTimeSpan(819200.0f), QStringLiteral("819.200s"));
}

TEST(WaveLabelPlacement, ValuesStandLeftOfTheBoxWhereTheRangeLands)
{
    const QRect box(56, 16, 624, 187);
    std::array<QSize, kWaveLabelCount> sizes;
    sizes[kVoltMaxLabel] = QSize(40, 13);
    sizes[kVoltZeroLabel] = QSize(30, 13);
    sizes[kVoltMinLabel] = QSize(41, 13);
    sizes[kVoltUnitLabel] = QSize(35, 14);
    sizes[kTimeStartLabel] = QSize(6, 13);
    sizes[kTimeEndLabel] = QSize(36, 13);
    const auto places = PlaceWaveLabels(box, sizes);
    // Each volt label ends 2 px left of the box, so its x is 56 minus its width minus 2; the unit
    // label is centred on the box's top edge, 14 / 2 = 7 px above it.
    EXPECT_EQ(places[kVoltUnitLabel], QPoint(56 - 35 - 2, 16 - 7));
    // Value labels are centred on the rows at 187 / 6 = 31, 187 / 2 = 93 and 5 × 187 / 6 = 155,
    // less half the label height, 13 / 2 = 6; the top one sits 1 px lower.
    EXPECT_EQ(places[kVoltMaxLabel], QPoint(56 - 40 - 2, 16 + 31 - 6 + 1));
    EXPECT_EQ(places[kVoltZeroLabel], QPoint(56 - 30 - 2, 16 + 93 - 6));
    EXPECT_EQ(places[kVoltMinLabel], QPoint(56 - 41 - 2, 16 + 155 - 6));
    // Time labels sit 2 px below the box's bottom at 16 + 187; the end label's right edge meets
    // the box's right edge at 680.
    EXPECT_EQ(places[kTimeStartLabel], QPoint(56, 16 + 187 + 2));
    EXPECT_EQ(places[kTimeEndLabel], QPoint(56 + 624 - 36, 16 + 187 + 2));
}

} // namespace
} // namespace korvex
