// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/EmulatedSignal.h"
#include "unit_link/DriverFactory.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/SerialFtDriver.h"
#include "unit_link/SignalGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvex {
namespace {

// A 0.032 ms sample period is 31250 samples per second, the highest rate the tests use.
constexpr float kFastestPeriodMs = 0.032f;

TEST(EmulatedSignalCodes, VoltsBecomeOffsetBinaryCodesClippedToTheConverterRange)
{
    struct Case
    {
        double volts;
        int32_t code;
    };
    // One code step is 2.5 V spread over 8388608 steps on each side of mid-scale.
    const double lsb = 2.5 / 8388608.0;
    // 0 V maps to mid-scale 0x800000, and rounding goes to the nearest code: 0.4 steps stays and
    // 0.6 steps goes up. 1 V is 3355443.2 steps, giving 3355443. Anything from 2.5 - lsb up clips
    // to 0xFFFFFF, and -2.5 V and below clip to 0. NaN also gives 0.
    const Case cases[] = {
        {0.0, 0x800000},
        {lsb, 0x800001},
        {-lsb, 0x7FFFFF},
        {0.4 * lsb, 0x800000},
        {0.6 * lsb, 0x800001},
        {1.0, 0x800000 + 3355443},
        {-1.0, 0x800000 - 3355443},
        {2.5 - lsb, 0xFFFFFF},
        {2.5, 0xFFFFFF},
        {7.0, 0xFFFFFF},
        {-2.5, 0},
        {-9.0, 0},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SignalGenerator::VoltsToCode(c.volts), c.code) << c.volts;
}

TEST(EmulatedSignalCodes, ToneAndLevelLandOnTheirCodes)
{
    EmulatedSignal signal;
    signal.channels[0].tones[0] = {1000.0, 1.0, 90.0}; // a cosine: 1 V at t = 0
    signal.channels[0].toneCount = 1;
    signal.channels[0].dcVolts = 0.5;
    signal.channels[1].dcVolts = -0.25;
    // 1 kHz at 8 samples per period (period 0.125 ms): 1, 0.707, 0, -0.707, -1 ... plus 0.5 V.
    SignalGenerator ch0(signal, 0, 0.125f);
    const double expected[] = {1.5, 0.5 + std::sqrt(0.5), 0.5, 0.5 - std::sqrt(0.5), -0.5};
    for (double volts : expected)
        EXPECT_EQ(ch0.nextCode(), SignalGenerator::VoltsToCode(volts)) << volts;
    SignalGenerator ch1(signal, 1, 0.125f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ch1.nextCode(), 0x800000 - 838861);
}

// Codes are turned back into volts, and the population standard deviation is taken over 20000
// samples. Removing the mean means a constant offset does not count as noise.
double noiseRmsOfCodes(const EmulatedSignal& signal, float periodMs)
{
    SignalGenerator generator(signal, 0, periodMs);
    const int n = 20000;
    double sum = 0.0;
    double sumSquares = 0.0;
    for (int i = 0; i < n; ++i) {
        const double volts = (generator.nextCode() - 0x800000) * (2.5 / 8388608.0);
        sum += volts;
        sumSquares += volts * volts;
    }
    const double mean = sum / n;
    return std::sqrt(sumSquares / n - mean * mean);
}

TEST(EmulatedSignalCodes, NoiseHasItsRmsAndRepeatsForTheSameSeed)
{
    EmulatedSignal signal;
    signal.channels[0].noiseRmsVolts = 1e-3;
    EXPECT_NEAR(noiseRmsOfCodes(signal, kFastestPeriodMs), 1e-3, 0.03e-3);

    SignalGenerator a(signal, 0, kFastestPeriodMs);
    SignalGenerator b(signal, 0, kFastestPeriodMs);
    // The seed changes only after a and b are made, so only otherSeed starts from seed 2. Up to 99
    // chance matches are allowed.
    signal.seed = 2;
    SignalGenerator otherSeed(signal, 0, kFastestPeriodMs);
    int same = 0;
    int equalToOtherSeed = 0;
    for (int i = 0; i < 1000; ++i) {
        const int32_t code = a.nextCode();
        same += code == b.nextCode();
        equalToOtherSeed += code == otherSeed.nextCode();
    }
    EXPECT_EQ(same, 1000);
    EXPECT_LT(equalToOtherSeed, 100);
}

TEST(EmulatedSignalCodes, ConverterNoiseGrowsWithTheRate)
{
    // The argument is a rate in samples per second: about 2 µV at 1.25 sps and 20 µV at 31250 sps,
    // with a lower rate giving less noise.
    EXPECT_NEAR(ConverterNoiseRms(1.25), 2e-6, 0.1e-6);
    EXPECT_NEAR(ConverterNoiseRms(31250.0), 20e-6, 0.2e-6);
    EXPECT_LT(ConverterNoiseRms(1000.0), ConverterNoiseRms(5208.0));

    EmulatedSignal signal;
    signal.channels[0].converterNoise = true;
    EXPECT_NEAR(noiseRmsOfCodes(signal, kFastestPeriodMs), 20e-6, 1e-6);
    // An 800 ms period is 1.25 sps. One code step is about 0.3 µV, a large share of 2 µV, hence
    // the wider tolerance.
    EXPECT_NEAR(noiseRmsOfCodes(signal, 800.0f), 2e-6, 0.3e-6); // with the code's rounding
}

TEST(EmulatedSignalCodes, DefaultSignalIsAOneVoltToneOnCh0AndHumOnCh1)
{
    SignalGenerator ch0(DefaultEmulatedSignal(), 0, kFastestPeriodMs);
    SignalGenerator ch1(DefaultEmulatedSignal(), 1, kFastestPeriodMs);
    int32_t max0 = 0, min0 = 0xFFFFFF;
    double sum1 = 0.0;
    const int n = 31250; // one second: 1000 tone periods, 50 hum periods
    for (int i = 0; i < n; ++i) {
        const int32_t code = ch0.nextCode();
        max0 = std::max(max0, code);
        min0 = std::min(min0, code);
        sum1 += ch1.nextCode() - 0x800000;
    }
    const double codesPerVolt = 8388608.0 / 2.5;
    // The extreme codes lie within 2 mV of ±1 V, which shows a 1 V peak tone centred on mid-scale.
    EXPECT_NEAR((max0 - 0x800000) / codesPerVolt, 1.0, 0.002);
    EXPECT_NEAR((0x800000 - min0) / codesPerVolt, 1.0, 0.002);
    // Averaging ch1 over whole hum periods cancels the hum and leaves its 0.1 V mean.
    EXPECT_NEAR(sum1 / n / codesPerVolt, 0.1, 0.001);
}

TEST(EmulatedSignalText, ReadsTermsAndChannels)
{
    EmulatedSignal signal;
    QString error;
    // Terms are separated by commas, with spaces allowed after them, and channels by a semicolon.
    // sine takes frequency, peak and an optional phase. noise takes an RMS value, or "auto", which
    // turns on converter noise instead.
    ASSERT_TRUE(ParseEmulatedSignal(
        "sine:1000:1.0,sine:3000:1e-3:45, noise:0.00002,dc:0.1,seed:7;dc:-0.2,noise:auto", signal,
        error))
        << error.toStdString();
    const EmulatedChannel& ch0 = signal.channels[0];
    ASSERT_EQ(ch0.toneCount, 2);
    EXPECT_EQ(ch0.tones[0].frequencyHz, 1000.0);
    EXPECT_EQ(ch0.tones[0].peakVolts, 1.0);
    // Phase is 0 when left out.
    EXPECT_EQ(ch0.tones[0].phaseDegrees, 0.0);
    EXPECT_EQ(ch0.tones[1].frequencyHz, 3000.0);
    EXPECT_EQ(ch0.tones[1].peakVolts, 1e-3);
    EXPECT_EQ(ch0.tones[1].phaseDegrees, 45.0);
    EXPECT_EQ(ch0.noiseRmsVolts, 0.00002);
    EXPECT_FALSE(ch0.converterNoise);
    EXPECT_EQ(ch0.dcVolts, 0.1);
    EXPECT_EQ(signal.seed, 7u);
    const EmulatedChannel& ch1 = signal.channels[1];
    EXPECT_EQ(ch1.toneCount, 0);
    EXPECT_EQ(ch1.dcVolts, -0.2);
    EXPECT_TRUE(ch1.converterNoise);

    ASSERT_TRUE(ParseEmulatedSignal("sine:50:0.5", signal, error));
    // When only one channel is given, it applies to both channels.
    EXPECT_EQ(signal.channels[1].toneCount, 1); // one channel given: both channels
    EXPECT_EQ(signal.channels[1].tones[0].frequencyHz, 50.0);
    // seed falls back to 1 when not given, rather than keeping the earlier 7.
    EXPECT_EQ(signal.seed, 1u);
}

TEST(EmulatedSignalText, RejectsWhatItCannotUseAndLeavesTheSignalAlone)
{
    // Each of these is refused: missing or extra fields, non-numbers, negative frequency or noise,
    // a repeated seed, an unknown term, an empty term, three channels, an infinite value, and nine
    // tones on one channel.
    const char* bad[] = {
        "",
        "sine",
        "sine:1000",
        "sine:x:1",
        "sine:-5:1",
        "sine:1:1:2:3",
        "noise",
        "noise:-1",
        "noise:loud",
        "dc",
        "dc:1:2",
        "seed:x",
        "seed:1,seed:2",
        "square:100:1",
        "sine:1:1,,dc:1",
        "dc:1;dc:2;dc:3",
        "dc:inf",
        "sine:1:1,sine:2:1,sine:3:1,sine:4:1,sine:5:1,sine:6:1,"
        "sine:7:1,sine:8:1,sine:9:1",
    };
    for (const char* text : bad) {
        EmulatedSignal signal;
        signal.channels[0].dcVolts = 0.75;
        QString error;
        EXPECT_FALSE(ParseEmulatedSignal(text, signal, error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
        // dcVolts stays at 0.75, showing that a refused text changes nothing, even when its first
        // terms were valid.
        EXPECT_EQ(signal.channels[0].dcVolts, 0.75) << text;
    }
}

TEST(EmulatedUnitSwitch, IsReadWithItsSignal)
{
    struct Case
    {
        const char* argument;
        bool isSwitch;
        bool ok;
    };
    // Only the exact switch, or the switch followed by '=', is recognised, so "--emulated-units"
    // is not. An empty or unknown signal after '=' is recognised but fails.
    const Case cases[] = {
        {"--emulated-unit", true, true},    {"--emulated-unit=dc:1.25", true, true},
        {"--emulated-unit=", true, false},  {"--emulated-unit=bogus", true, false},
        {"--emulated-units", false, false}, {"--help", false, false},
        {"run.DTA", false, false},
    };
    for (const Case& c : cases) {
        const QString argument = QString::fromUtf8(c.argument);
        EXPECT_EQ(IsEmulatedUnitSwitch(argument), c.isSwitch) << c.argument;
        DriverChoice choice;
        QString error;
        ASSERT_EQ(ParseEmulatedUnitSwitch(argument, choice, error), c.ok) << c.argument;
        EXPECT_EQ(error.isEmpty(), c.ok) << c.argument;
        // choice.emulated is set only on success; arguments that are not the switch also return
        // false.
        EXPECT_EQ(choice.emulated, c.ok) << c.argument;
    }
}

TEST(EmulatedUnitSwitch, TheSignalReachesTheEmulatedUnit)
{
    DriverChoice choice;
    QString error;
    ASSERT_TRUE(ParseEmulatedUnitSwitch("--emulated-unit=dc:1.25", choice, error));
    const auto driver = CreateFtDriver(choice);
    auto* emulated = dynamic_cast<EmulatedFtDriver*>(driver.get());
    ASSERT_NE(emulated, nullptr);
    // dc:1.25 gives one channel, so it reaches channel 1 as well.
    EXPECT_EQ(emulated->unit().signal().channels[1].dcVolts, 1.25);

    ASSERT_TRUE(ParseEmulatedUnitSwitch("--emulated-unit", choice, error));
    // The bare switch loads the default signal, whose channel 0 starts with a 1000 Hz tone.
    EXPECT_EQ(choice.signal.channels[0].tones[0].frequencyHz, 1000.0);

    ASSERT_FALSE(ParseEmulatedUnitSwitch("--emulated-unit=sine:1", choice, error));
    // The message quotes the text that was refused.
    EXPECT_TRUE(error.contains("sine:1")) << error.toStdString();
    // The message names the switch once.
    EXPECT_EQ(error.count("--emulated-unit"), 1) << error.toStdString();
}

TEST(EmulatedUnitSwitch, WithoutItTheRealUnitIsUsed)
{
    const auto driver = CreateFtDriver(DriverChoice{});
    // A default DriverChoice selects the serial driver.
    EXPECT_NE(dynamic_cast<SerialFtDriver*>(driver.get()), nullptr);
}

} // namespace
} // namespace korvex
