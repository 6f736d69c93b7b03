// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetricsTestData.h"
#include "SineFitReference.h"

#include "analysis/SpectrumAnalysis.h"
#include "core/MeasureState.h"
#include "metrics/BlackmanHarris7.h"
#include "metrics/SignalMetrics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvex {
namespace {

// The bench signal: a 1 V peak tone at 1 kHz, its 2nd and 3rd harmonics 60 and 70 dB down,
// white noise of 20 uV RMS, at 31250 samples per second.
const QString kToneSignal =
    QStringLiteral("sine:1000:1.0,sine:2000:0.001,sine:3000:0.000316,noise:0.00002");
const QString kDcSignal = QStringLiteral("dc:0.1,noise:0.00002");

// The analytic values of the bench signal.
constexpr double kSnrDb = 90.97;    // 0.7071 V over 20 uV
constexpr double kThdDb = -59.59;   // sqrt(1e-3² + 3.16e-4²) against 1
constexpr double kSinadDb = 59.59;  // the noise adds nothing at two decimals
constexpr double kEnobBits = 10.93; // (59.59 - 1.76 + 7.96) / 6.02
constexpr double kDensity = 160e-9; // 20 uV over sqrt(15625 Hz)
constexpr double kToleranceDb = 0.5;
constexpr double kToleranceBits = 0.1;
// log2(2^24 / (20 uV / LSB)), LSB = 5 V / 2^24.
const double kEffectiveResolution = std::log2(16777216.0 / (20e-6 / (5.0 / 16777216.0)));

double Db(double power)
{
    return 10.0 * std::log10(power);
}

// How far the 20 uV noise moves a tone's fitted amplitude: its part in phase with the tone
// has a standard deviation of sigma·sqrt(2/N). Five of them.
double AmplitudeTolerance(int32_t count)
{
    return 5.0 * 20e-6 * std::sqrt(2.0 / count);
}

void ExpectSameMetrics(const SignalMetrics& a, const SignalMetrics& b)
{
    EXPECT_EQ(a.condition, b.condition);
    EXPECT_EQ(a.fundamentalHz, b.fundamentalHz);
    EXPECT_EQ(a.fundamentalVrms, b.fundamentalVrms);
    EXPECT_EQ(a.snrDb, b.snrDb);
    EXPECT_EQ(a.thdDb, b.thdDb);
    EXPECT_EQ(a.thdNDb, b.thdNDb);
    EXPECT_EQ(a.sinadDb, b.sinadDb);
    EXPECT_EQ(a.sfdrDbc, b.sfdrDbc);
    EXPECT_EQ(a.enobBits, b.enobBits);
    EXPECT_EQ(a.noiseRmsV, b.noiseRmsV);
    EXPECT_EQ(a.noiseDensityVPerRtHz, b.noiseDensityVPerRtHz);
    EXPECT_EQ(a.codeNoiseRms, b.codeNoiseRms);
    EXPECT_EQ(a.effectiveResolutionBits, b.effectiveResolutionBits);
}

class MetricsAtEveryCount : public ::testing::TestWithParam<int32_t>
{
protected:
    SignalMetricsAnalyser analyser;
};

TEST_P(MetricsAtEveryCount, TheBenchToneMeetsItsAnalyticValues)
{
    test::GeneratedRecord record(kToneSignal, GetParam());
    const SignalMetrics m = analyser.analyse(record.data());
    ASSERT_EQ(m.condition, MetricsCondition::Tone);
    ASSERT_TRUE(m.snrDb && m.thdDb && m.thdNDb && m.sinadDb && m.enobBits && m.sfdrDbc);
    EXPECT_NEAR(*m.snrDb, kSnrDb, kToleranceDb);
    EXPECT_NEAR(*m.thdDb, kThdDb, kToleranceDb);
    EXPECT_NEAR(*m.sinadDb, kSinadDb, kToleranceDb);
    EXPECT_NEAR(*m.thdNDb, -kSinadDb, kToleranceDb);
    EXPECT_NEAR(*m.enobBits, kEnobBits, kToleranceBits);
    EXPECT_NEAR(*m.noiseDensityVPerRtHz, kDensity, kDensity * (std::pow(10.0, 0.025) - 1.0));
    EXPECT_NEAR(*m.noiseRmsV, 20e-6, 20e-6 * (std::pow(10.0, 0.025) - 1.0));
    EXPECT_NEAR(*m.fundamentalHz, 1000.0, 1e-3);
    EXPECT_NEAR(*m.fundamentalVrms, std::sqrt(0.5), AmplitudeTolerance(GetParam()));
    EXPECT_NEAR(*m.fundamentalDbfs, 20.0 * std::log10(1.0 / 2.5), 1e-4);
    // The largest spur is the 2nd harmonic, 60 dB down.
    EXPECT_NEAR(*m.sfdrDbc, 60.0, 0.05);
    EXPECT_NEAR(*m.spurHz, 2000.0, 0.01 * m.lineWidthHz);
    // A tone present: the spread of the codes is no noise figure.
    EXPECT_FALSE(m.codeNoiseRms || m.effectiveResolutionBits || m.noiseFreeResolutionBits);
}

TEST_P(MetricsAtEveryCount, ADcInputMeetsItsEffectiveResolution)
{
    test::GeneratedRecord record(kDcSignal, GetParam());
    const SignalMetrics m = analyser.analyse(record.data());
    ASSERT_EQ(m.condition, MetricsCondition::NoTone);
    ASSERT_TRUE(m.effectiveResolutionBits && m.noiseFreeResolutionBits && m.codeNoisePp);
    EXPECT_NEAR(*m.effectiveResolutionBits, kEffectiveResolution, kToleranceBits);
    EXPECT_NEAR(*m.codeNoiseRmsV, 20e-6, 20e-6 * 0.03);
    // Gaussian noise spans some 6 to 11 standard deviations over these counts.
    EXPECT_GT(*m.noiseFreeResolutionBits, kEffectiveResolution - std::log2(11.0));
    EXPECT_LT(*m.noiseFreeResolutionBits, kEffectiveResolution - std::log2(6.0));
    // The spectrum's noise and the codes' spread are two measures of the same noise.
    EXPECT_NEAR(Db(*m.noiseRmsV * *m.noiseRmsV), Db(*m.codeNoiseRmsV * *m.codeNoiseRmsV), 0.2);
    EXPECT_NEAR(*m.noiseDensityVPerRtHz, kDensity, kDensity * (std::pow(10.0, 0.025) - 1.0));
    EXPECT_FALSE(m.fundamentalHz || m.snrDb || m.thdDb || m.sinadDb || m.sfdrDbc || m.enobBits);
}

// Whatever the display spectrum was computed with, the metrics stay the same.
TEST_P(MetricsAtEveryCount, NoDisplayWindowOrCorrectionChangesAFigure)
{
    test::GeneratedRecord record(kToneSignal, GetParam());
    const SignalMetrics before = analyser.analyse(record.data());
    TMeasureState state;
    const TmyFFT fft(state.settings);
    for (int32_t window = 0; window <= 3; ++window) {
        for (uint8_t corrected : {0, 1}) {
            state.settings.whichWindowFunc = window;
            state.settings.fWinFuncAdjust = corrected;
            RunSpectrumAnalysis(fft, state.settings, state.scratch(), record.data());
            SCOPED_TRACE(testing::Message()
                         << "window " << window << " corrected " << int{corrected});
            ExpectSameMetrics(analyser.analyse(record.data()), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, MetricsAtEveryCount,
                         ::testing::Values(4096, 8192, 16384, 32768, 65536, 131072, 262144));

// Against the independent computation: a least-squares fit of the known tones straight from
// the samples. The tones and harmonics agree closely. The noise is the same noise, but a
// windowed spectrum weighs the middle of the record more than the ends: against the fit's
// plain mean square its estimate scatters by sqrt(2/N·(N·sum w^4/(sum w²)² - 1)); against the
// same mean square weighted by the window it differs only by the noise of the M lines left
// out (DC's lobe, 7.5 lines, and the nine lobes of 15 lines of the tone and its harmonics),
// which the mean per line fills in: sqrt(3·M)/(N/2) of the whole, as neighbouring lines under
// the window are correlated over about three lines. Five standard deviations are allowed.
TEST(SignalMetrics, AgreesWithALeastSquaresFitOfTheKnownTones)
{
    SignalMetricsAnalyser analyser;
    for (int32_t count : {4096, 65536, 262144}) {
        SCOPED_TRACE(count);
        test::GeneratedRecord record(kToneSignal, count);
        std::vector<double> window;
        MakeBlackmanHarris7(count, window);
        const test::SineFit fit =
            test::FitTones(record.volts(), 1000.0, record.periodSeconds(), window);
        const SignalMetrics m = analyser.analyse(record.data());
        ASSERT_EQ(m.condition, MetricsCondition::Tone);

        double squares = 0.0;
        double fourths = 0.0;
        for (double w : window) {
            squares += w * w;
            fourths += w * w * w * w;
        }
        const double scatter =
            std::sqrt(2.0 / count * (count * fourths / (squares * squares) - 1.0));
        const double plainTolerance = Db(1.0 + 5.0 * scatter);
        const double linesLeftOut = 7.5 + 9 * 15;
        const double weightedTolerance =
            Db(1.0 + 5.0 * std::sqrt(3.0 * linesLeftOut) / (count / 2));

        EXPECT_NEAR(*m.fundamentalVrms, std::sqrt(fit.fundamentalPower), AmplitudeTolerance(count));
        EXPECT_NEAR(*m.thdDb, Db(fit.harmonicPower / fit.fundamentalPower), 0.01);
        const double sinad = Db(fit.fundamentalPower / (fit.harmonicPower + fit.residualPower));
        EXPECT_NEAR(*m.sinadDb, sinad, 0.01);
        const double dbfs = Db(fit.fundamentalPower / (2.5 * 2.5 / 2.0));
        EXPECT_NEAR(*m.enobBits, (sinad - 1.76 - dbfs) / 6.02, 0.002);

        const double noise = Db(*m.noiseRmsV * *m.noiseRmsV);
        EXPECT_NEAR(noise, Db(fit.residualPower), plainTolerance);
        EXPECT_NEAR(noise, Db(fit.weightedResidualPower), weightedTolerance);
        EXPECT_NEAR(*m.snrDb, Db(fit.fundamentalPower / fit.weightedResidualPower),
                    weightedTolerance);
        const double rate = 1.0 / record.periodSeconds();
        EXPECT_NEAR(Db(*m.noiseDensityVPerRtHz * *m.noiseDensityVPerRtHz),
                    Db(fit.weightedResidualPower / (rate / 2.0)), weightedTolerance);
    }
}

// The fundamental's frequency comes from its whole lobe, not from the nearest line.
TEST(SignalMetrics, FindsAToneBetweenTwoLines)
{
    SignalMetricsAnalyser analyser;
    for (double hz : {1234.5678, 1001.9, 15000.0 + 1.0 / 3.0}) {
        SCOPED_TRACE(hz);
        test::GeneratedRecord record(
            QStringLiteral("sine:%1:0.5,noise:0.00002").arg(hz, 0, 'g', 12), 16384);
        const SignalMetrics m = analyser.analyse(record.data());
        ASSERT_TRUE(m.fundamentalHz);
        // The nearest line would be up to 0.95 Hz off at this count; what is left is the
        // rounding of the single-precision line width (1 part in 2^24).
        EXPECT_NEAR(*m.fundamentalHz, hz, hz * 1.2e-7);
        EXPECT_NEAR(*m.fundamentalVrms, 0.5 / std::sqrt(2.0), AmplitudeTolerance(16384));
    }
}

// The emulated unit has no anti-aliasing filter: a 12 kHz tone's 2nd harmonic at 24 kHz
// appears at 31250 - 24000 = 7250 Hz, and its 3rd at 36000 - 31250 = 4750 Hz.
TEST(SignalMetrics, HarmonicsAboveHalfTheRateAreFoldedBackAsTheConverterAliasesThem)
{
    SignalMetricsAnalyser analyser;
    test::GeneratedRecord record(
        QStringLiteral("sine:12000:1.0,sine:24000:0.001,sine:36000:0.001,noise:0.00002"), 65536);
    const SignalMetrics m = analyser.analyse(record.data());
    ASSERT_EQ(m.condition, MetricsCondition::Tone);
    EXPECT_NEAR(*m.thdDb, Db(2e-6), 0.05);
    EXPECT_NEAR(*m.snrDb, kSnrDb, kToleranceDb);
    EXPECT_NEAR(*m.spurHz, 7250.0, 0.01);
}

} // namespace
} // namespace korvex
