// SPDX-License-Identifier: GPL-3.0-or-later
// The averager as a sample consumer: blocks, gaps, bad samples and edge cases of the data.
#include "SpectrumTestSignals.h"

#include "spectrum/SpectrumUnits.h"
#include "spectrum/WelchAverager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvex {
namespace {

constexpr double kRate = 31250.0;

WelchSettings Settings(int32_t n, int32_t overlap, SpectralWindow window = SpectralWindow::Hann)
{
    WelchSettings settings;
    settings.segmentLength = n;
    settings.overlapPercent = overlap;
    settings.window = window;
    return settings;
}

std::vector<double> Noisy(int32_t count)
{
    std::vector<double> volts = test::Sine(count, 0.3, 0.0721);
    for (int32_t i = 0; i < count; ++i)
        volts[static_cast<size_t>(i)] += 1e-3 * std::sin(0.37 * i * i);
    return volts;
}

// Segments run on across blocks: any split of the same samples gives the same spectrum, and
// the count of segments is what the overlap makes of the length.
TEST(WelchAverager, BlockSizeDoesNotChangeTheResult)
{
    const std::vector<double> volts = Noisy(5000);
    for (int32_t overlap : kOverlapPercents) {
        SCOPED_TRACE(overlap);
        const WelchSettings settings = Settings(1024, overlap);
        const AveragedSpectrum whole = test::WelchOf(volts, kRate, settings, 5000);
        const int32_t step = SegmentStep(settings);
        EXPECT_EQ(whole.averages, 1 + (5000 - 1024) / step);
        for (int32_t blockSize : {1, 7, 1024, 1500}) {
            const AveragedSpectrum split = test::WelchOf(volts, kRate, settings, blockSize);
            EXPECT_EQ(split.averages, whole.averages);
            EXPECT_EQ(split.power, whole.power) << "blocks of " << blockSize;
        }
    }
}

TEST(WelchAverager, ReportsLineWidthAndEnbw)
{
    const AveragedSpectrum spectrum =
        test::WelchOf(Noisy(2048), kRate, Settings(1024, 50, SpectralWindow::Hann));
    EXPECT_EQ(spectrum.lineCount(), 513);
    EXPECT_DOUBLE_EQ(spectrum.lineWidthHz, kRate / 1024);
    EXPECT_NEAR(spectrum.enbwHz, 1.5 * kRate / 1024, 1e-9);
    EXPECT_DOUBLE_EQ(spectrum.frequency(512), kRate / 2);
    EXPECT_DOUBLE_EQ(spectrum.fullScaleVolts, 2.5);
}

// A gap in the stream drops the unfinished segment; the segments after it average on with
// the earlier ones, and none spans the gap.
TEST(WelchAverager, GapDropsTheUnfinishedSegment)
{
    WelchAverager averager;
    std::string error;
    ASSERT_TRUE(averager.setSettings(Settings(256, 0), error));
    const std::vector<double> volts = Noisy(1000);
    SampleStreamFormat format;
    format.sampleRateHz = kRate;
    averager.begin(format);
    SampleBlock block;
    block.volts = volts.data();
    block.count = 600; // two segments and 88 samples
    averager.consume(block);
    EXPECT_EQ(averager.averageCount(), 2);
    block.firstIndex = 5000;
    block.volts = volts.data() + 600;
    block.count = 400;
    block.contiguousWithPrevious = false;
    averager.consume(block);
    EXPECT_EQ(averager.averageCount(), 3);
    EXPECT_EQ(averager.samplesReceived(), 1000);
}

// A sample that is not a number (a damaged float file) spoils only its own segments.
TEST(WelchAverager, NonFiniteSamplesAreSkipped)
{
    std::vector<double> volts = Noisy(4096);
    volts[1000] = std::numeric_limits<double>::quiet_NaN();
    volts[3000] = std::numeric_limits<double>::infinity();
    WelchAverager averager;
    std::string error;
    ASSERT_TRUE(averager.setSettings(Settings(512, 0), error));
    test::DeliverVolts(averager, volts, kRate, 700);
    // 0-511 whole, 512-1000 lost, 1001-2536 three, 2537-3000 lost, 3001-4096 two.
    EXPECT_EQ(averager.averageCount(), 6);
    EXPECT_EQ(averager.nonFiniteSamples(), 2);
    AveragedSpectrum spectrum;
    averager.result(spectrum);
    for (SpectrumUnit unit : kSpectrumUnits) {
        std::vector<double> values;
        SpectrumValues(spectrum, unit, values);
        for (double value : values)
            ASSERT_TRUE(std::isfinite(value)) << SpectrumUnitKey(unit);
    }
}

// Zero and constant signals give a finite floor in decibels, never NaN or minus infinity; data
// shorter than a segment gives no spectrum at all.
TEST(WelchAverager, EdgeCasesOfTheData)
{
    const WelchSettings settings = Settings(256, 50);
    for (double level : {0.0, 1.2345}) {
        SCOPED_TRACE(level);
        const AveragedSpectrum spectrum =
            test::WelchOf(std::vector<double>(1024, level), kRate, settings);
        EXPECT_EQ(spectrum.averages, 7);
        std::vector<double> dbv;
        SpectrumValues(spectrum, SpectrumUnit::DbvPerRootHz, dbv);
        for (double value : dbv) {
            ASSERT_TRUE(std::isfinite(value));
            EXPECT_LT(value, -250.0);
            EXPECT_GE(value, kDecibelFloor);
        }
    }
    const AveragedSpectrum tooShort = test::WelchOf(Noisy(255), kRate, settings);
    EXPECT_TRUE(tooShort.empty());
    EXPECT_EQ(tooShort.averages, 0);
    std::vector<double> values;
    SpectrumValues(tooShort, SpectrumUnit::Vrms, values);
    EXPECT_TRUE(values.empty());
}

// begin() starts afresh; reset() forgets the averages; new settings take effect at once.
TEST(WelchAverager, StartsAfreshAndResets)
{
    WelchAverager averager;
    std::string error;
    ASSERT_TRUE(averager.setSettings(Settings(256, 0), error));
    const std::vector<double> volts = Noisy(1024);
    test::DeliverVolts(averager, volts, kRate, 100);
    EXPECT_EQ(averager.averageCount(), 4);
    test::DeliverVolts(averager, volts, kRate, 100);
    EXPECT_EQ(averager.averageCount(), 4);
    averager.reset();
    EXPECT_FALSE(averager.hasSpectrum());
    ASSERT_TRUE(averager.setSettings(Settings(512, 50, SpectralWindow::FlatTop), error));
    test::DeliverVolts(averager, volts, kRate, 100);
    EXPECT_EQ(averager.averageCount(), 3);
    AveragedSpectrum spectrum;
    averager.result(spectrum);
    EXPECT_EQ(spectrum.lineCount(), 257);
    EXPECT_NEAR(spectrum.window.coherentGain, 0.21557895, 1e-12);

    const WelchSettings before = averager.settings();
    EXPECT_FALSE(averager.setSettings(Settings(300, 50), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(averager.settings(), before);
}

} // namespace
} // namespace korvex
