// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/PrintedLabels.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace korvex {
namespace {

// A printer of 600 pixels per inch and a screen of 96.
constexpr float kScale = 6.25f;
// A graph as the report places it on portrait paper 200 mm wide at 600 dpi.
constexpr GraphRect kGraph{472, 118, 472 + 4134, 118 + 3130};

template <size_t N> std::array<ScreenLabel, N> labelsOf(const QSize& size)
{
    std::array<ScreenLabel, N> labels;
    for (size_t i = 0; i < N; ++i)
        labels[i] = {QStringLiteral("t%1").arg(i), size};
    return labels;
}

const PrintedText* find(const std::vector<PrintedText>& texts, const QString& text)
{
    for (const PrintedText& printed : texts) {
        if (printed.text == text)
            return &printed;
    }
    return nullptr;
}

TEST(PrintedLabels, FrequencyTextsStandThirtyOnePixelsBelowAndTimeTextsTwelve)
{
    const AnalysisSettings settings; // logarithmic 0.1 Hz .. 16 kHz
    const auto frequencies =
        PrintedFrequencyTexts(settings, kScale, kGraph, labelsOf<kFrequencyLabelCount>({24, 12}));
    ASSERT_FALSE(frequencies.empty());
    for (const PrintedText& text : frequencies)
        EXPECT_EQ(text.topLeft.y(), kGraph.bottom + 31) << text.text.toStdString();

    auto wave = labelsOf<kWaveLabelCount>({30, 12});
    const auto times = PrintedTimeTexts(kScale, kGraph, wave);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0].topLeft, QPoint(kGraph.left, kGraph.bottom + 12));
    // Right end: R - trunc(6.25 * (30 + 2)) = R - 200.
    EXPECT_EQ(times[1].topLeft, QPoint(kGraph.right - 200, kGraph.bottom + 12));
    EXPECT_EQ(times[1].text, wave[kTimeEndLabel].text);
}

TEST(PrintedLabels, LogarithmicTextsStartAtTheLeftEndAndEndRightAlignedInside)
{
    AnalysisSettings settings;
    settings.index_FreqS = 3; // 1 Hz
    settings.index_FreqE = 9; // 100 Hz
    auto labels = labelsOf<kFrequencyLabelCount>({24, 12});
    labels[9].size = QSize(40, 12);
    const auto texts = PrintedFrequencyTexts(settings, kScale, kGraph, labels);

    ASSERT_NE(find(texts, labels[3].text), nullptr);
    EXPECT_EQ(find(texts, labels[3].text)->topLeft.x(), kGraph.left);
    // The screen centres the end label on the axis end; the page keeps it inside:
    // R - trunc(6.25 * 40).
    ASSERT_NE(find(texts, labels[9].text), nullptr);
    EXPECT_EQ(find(texts, labels[9].text)->topLeft.x(), kGraph.right - 250);
    // 10 Hz lies half way along the axis, the text centred on it: trunc(6.25 * 24 * 0.5) = 75.
    ASSERT_NE(find(texts, labels[6].text), nullptr);
    EXPECT_NEAR(find(texts, labels[6].text)->topLeft.x(), kGraph.left + 4134 / 2 - 75, 1);
    // Nothing outside the axis.
    EXPECT_EQ(find(texts, labels[2].text), nullptr);
    EXPECT_EQ(find(texts, labels[10].text), nullptr);
}

TEST(PrintedLabels, LogarithmicTextsThatWouldOverlapAreSkipped)
{
    const AnalysisSettings settings; // 17 positions over the width
    // Texts 800 screen pixels wide (5000 on the page) leave room for very few.
    const auto texts =
        PrintedFrequencyTexts(settings, kScale, kGraph, labelsOf<kFrequencyLabelCount>({800, 12}));
    ASSERT_GE(texts.size(), 2u);
    EXPECT_LT(texts.size(), 5u);
    EXPECT_EQ(texts.front().topLeft.x(), kGraph.left);
    // The end text is written even where it overlaps.
    EXPECT_EQ(texts.back().text, QStringLiteral("t16"));
}

TEST(PrintedLabels, LinearTextsAreSpreadEvenlyWithTheEndsInside)
{
    AnalysisSettings settings;
    settings.fLogGraph = 0;
    settings.index_FreqE = 16; // 0, 4, 8, 12, 16 kHz
    const auto texts =
        PrintedFrequencyTexts(settings, kScale, kGraph, labelsOf<kFrequencyLabelCount>({24, 12}));
    ASSERT_EQ(texts.size(), 5u);
    const int step = 4134 / 4;
    EXPECT_EQ(texts[0].topLeft.x(), kGraph.left);
    EXPECT_EQ(texts[1].topLeft.x(), kGraph.left + step - 75);
    EXPECT_EQ(texts[3].topLeft.x(), kGraph.left + 3 * step - 75);
    EXPECT_EQ(texts[4].topLeft.x(), kGraph.right - 150);
}

TEST(PrintedLabels, DecibelTextsAreCentredOnTheirGridRowsAndThinnedByTheScaledHeight)
{
    const AnalysisSettings settings; // 0 dBV .. -80 dBV: eight divisions
    const auto labels = labelsOf<kDecibelLabelCount>({20, 12});
    const auto texts = PrintedDecibelTexts(settings, kScale, kGraph, labels);
    ASSERT_EQ(texts.size(), 9u);
    const float pitch = 3130.0f / 8.0f;
    for (int j = 0; j <= 8; ++j) {
        EXPECT_EQ(texts[j].text, labels[2 + j].text);
        // trunc(T + j p - trunc(6.25 * 6)) and L - trunc(6.25 * (20 + 2)).
        EXPECT_EQ(texts[j].topLeft,
                  QPoint(kGraph.left - 137,
                         static_cast<int>(static_cast<float>(kGraph.top) + j * pitch - 37.0f)));
    }

    // A graph 600 pixels high: a pitch of 75 against a scaled height of 75 shows every second.
    const GraphRect low{kGraph.left, kGraph.top, kGraph.right, kGraph.top + 600};
    const auto thinned = PrintedDecibelTexts(settings, kScale, low, labels);
    ASSERT_EQ(thinned.size(), 5u);
    EXPECT_EQ(thinned[1].text, labels[4].text);
    // And a drawable range is required.
    AnalysisSettings flat;
    flat.index_dB_min = flat.index_dB_max;
    EXPECT_TRUE(PrintedDecibelTexts(flat, kScale, kGraph, labels).empty());
}

TEST(PrintedLabels, VoltTextsStandLeftOfTheWaveformWithTheUnitOnItsTopEdge)
{
    auto labels = labelsOf<kWaveLabelCount>({30, 12});
    const auto texts = PrintedVoltTexts(kScale, kGraph, labels);
    ASSERT_EQ(texts.size(), 4u);
    const int x = kGraph.left - 200; // trunc(6.25 * (30 + 2))
    const int height = kGraph.height();
    EXPECT_EQ(texts[0].text, labels[kVoltUnitLabel].text);
    EXPECT_EQ(texts[0].topLeft, QPoint(x, kGraph.top));
    EXPECT_EQ(texts[1].topLeft, QPoint(x, kGraph.top + height / 6 - 37));
    EXPECT_EQ(texts[2].topLeft, QPoint(x, kGraph.top + height / 2 - 37));
    EXPECT_EQ(texts[3].topLeft, QPoint(x, kGraph.top + 5 * height / 6 - 37));
}

TEST(PrintedLabels, PointsBecomePrinterPixels)
{
    EXPECT_EQ(PointsToPixels(9, 600), 75);
    EXPECT_EQ(PointsToPixels(12, 600), 100);
    EXPECT_EQ(PointsToPixels(12, 300), 50);
    EXPECT_EQ(PointsToPixels(12, 360), 60);
    EXPECT_EQ(PointsToPixels(9, 96), 12);
}

TEST(PrintedLabels, TextsThatWouldTouchAsPrintedAreLeftOut)
{
    // "10kHz" ran into the end text "16" when the printed font was wider than the screen's
    // label sizes said.
    const std::vector<PrintedText> placed = {
        {QStringLiteral("0.1Hz"), QPoint(100, 0)}, {QStringLiteral("1Hz"), QPoint(300, 0)},
        {QStringLiteral("10Hz"), QPoint(500, 0)},  {QStringLiteral("100Hz"), QPoint(700, 0)},
        {QStringLiteral("1kHz"), QPoint(760, 0)},  {QStringLiteral("10kHz"), QPoint(900, 0)},
        {QStringLiteral("16"), QPoint(1000, 0)},
    };
    const auto widthOf = [](const QString& text) { return static_cast<int32_t>(20 * text.size()); };
    const std::vector<PrintedText> kept = WithoutOverlaps(placed, widthOf, 10);
    QStringList texts;
    for (const PrintedText& text : kept)
        texts << text.text;
    // 1kHz would touch 100Hz, 10kHz the end text; the first and the last always stay.
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("0.1Hz"), QStringLiteral("1Hz"), QStringLiteral("10Hz"),
                           QStringLiteral("100Hz"), QStringLiteral("16")}));
    for (size_t i = 1; i < kept.size(); ++i) {
        EXPECT_GE(kept[i].topLeft.x(), kept[i - 1].topLeft.x() + widthOf(kept[i - 1].text) + 10);
    }
}

} // namespace
} // namespace korvex
