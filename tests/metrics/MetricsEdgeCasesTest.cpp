// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetricsTestData.h"

#include "metrics/SignalMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace korvex {
namespace {

// The generator's rate at 31250 samples per second, as the unit steps its time.
const double kRate = 1.0 / (static_cast<double>(0.032f) / 1000.0);
constexpr double kVoltsPerCode = 5.0 / 16777216.0;
constexpr double kQuantisationPower = kVoltsPerCode * kVoltsPerCode / 12.0;

double Db(double power)
{
    return 10.0 * std::log10(power);
}

// The ENOB of a tone of peak `peak` with harmonics `thdDb` and noise of RMS `noise` (V).
double AnalyticEnob(double peak, double thdDb, double noise)
{
    const double fundamental = peak * peak / 2.0;
    const double sinad = -Db(std::pow(10.0, thdDb / 10.0) + noise * noise / fundamental);
    return (sinad - 1.76 - Db(fundamental / (2.5 * 2.5 / 2.0))) / 6.02;
}

struct EdgeCase
{
    std::string name;
    std::string signal;
    int32_t count;
    std::optional<double> thdDb; // the true THD, or empty where it must be null
    MetricReason thdReason;      // why it is null
    double thdToleranceDb;
    std::optional<double> enobBits;
};

// Each case sits where the lines of the spectrum cannot give a harmonic's power by
// themselves: a harmonic folded next to DC, lobes of the harmonics on each other or on the
// fundamental, a harmonic whose lobe crosses half the rate at four phases, harmonics that
// fall exactly on DC or on the fundamental. The figures are the true ones or null with the
// reason. Tolerances are about four standard deviations of the noise's effect.
std::vector<EdgeCase> EdgeCases()
{
    std::vector<EdgeCase> cases = {
        // A pure tone between lines: the 4th harmonic folds to 16 Hz, two lines from DC.
        {"HarmonicFoldedNextToDc", "sine:7808.42:1.25", 4096, std::nullopt,
         MetricReason::BelowNoise, 0.0, std::nullopt},
        {"HarmonicFoldedNextToDcLongRecord", "sine:7812.44:1.25", 262144, std::nullopt,
         MetricReason::BelowNoise, 0.0, std::nullopt},
        // The fundamental on line 8: the harmonics' lobes lie on each other and on its own.
        {"FundamentalBelowTenLines", "sine:250:1.0,sine:500:0.0001,noise:0.00002", 1024, -80.0,
         MetricReason::None, 0.3, AnalyticEnob(1.0, -80.0, 20e-6)},
        // Near a third of the rate the 2nd harmonic folds 1.4 lines from the fundamental.
        {"HarmonicInTheFundamentalsLobe", "sine:10420:1.0,sine:20840:0.0001", 4096, -80.0,
         MetricReason::None, 0.05, std::nullopt},
        {"HarmonicsExactlyOnDcAndHalfTheRate",
         "sine:" + std::to_string(kRate / 4.0) + ":1.0,noise:0.00002", 4096, std::nullopt,
         MetricReason::HarmonicsUnresolved, 0.0, std::nullopt},
    };
    // The 5th harmonic 1.2 lines below half the rate: its lobe meets its mirror image.
    for (int phase : {0, 45, 90, 135}) {
        cases.push_back(
            {"HarmonicAtHalfTheRatePhase" + std::to_string(phase),
             "sine:3124.52:1.25,sine:15622.6:0.000125:" + std::to_string(phase) + ",noise:0.000002",
             16384, -80.0, MetricReason::None, 0.02, AnalyticEnob(1.25, -80.0, 2e-6)});
    }
    return cases;
}

class MetricsAtTheEdges : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(MetricsAtTheEdges, GiveTheTrueFigureOrNullWithAReason)
{
    const EdgeCase& c = GetParam();
    test::GeneratedRecord record(QString::fromStdString(c.signal), c.count);
    SignalMetricsAnalyser analyser;
    const SignalMetrics m = analyser.analyse(record.data());
    ASSERT_EQ(m.condition, MetricsCondition::Tone);
    ASSERT_TRUE(m.fundamentalVrms && m.fitFundamentalVrms);
    if (c.thdDb) {
        ASSERT_TRUE(m.thdDb);
        EXPECT_NEAR(*m.thdDb, *c.thdDb, c.thdToleranceDb);
        // The largest spur is that harmonic, measured apart from what it lies on.
        ASSERT_TRUE(m.sfdrDbc);
        EXPECT_NEAR(*m.sfdrDbc, -*c.thdDb, c.thdToleranceDb);
    } else {
        EXPECT_FALSE(m.thdDb);
        EXPECT_EQ(m.thdReason, c.thdReason);
        EXPECT_EQ(m.thdNoiseLimitDb.has_value(), c.thdReason == MetricReason::BelowNoise);
    }
    if (c.enobBits) {
        ASSERT_TRUE(m.enobBits && m.enobFitBits);
        EXPECT_NEAR(*m.enobBits, *c.enobBits, 0.02);
        EXPECT_NEAR(*m.enobFitBits, *c.enobBits, 0.02);
    }
    // No line of DC's lobe passes for a spur.
    if (m.spurHz) {
        EXPECT_GT(*m.spurHz, 7.5 * m.lineWidthHz);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MetricsAtTheEdges, ::testing::ValuesIn(EdgeCases()),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             return info.param.name;
                         });

// Near full scale with ideal 24-bit codes the only noise is their quantisation, q²/12:
// single-precision volts would add rounding of their own as large as that.
TEST(SignalMetricsExactness, IdealCodesNearFullScaleMeetTheQuantisationLimit)
{
    const double peak = 2.5 * std::pow(10.0, -0.01 / 20.0);
    test::GeneratedRecord record(QStringLiteral("sine:1234.5678:%1").arg(peak, 0, 'g', 17), 65536);
    SignalMetricsAnalyser analyser;
    const SignalMetrics m = analyser.analyse(record.data());
    ASSERT_EQ(m.condition, MetricsCondition::Tone);
    ASSERT_TRUE(m.snrDb && m.enobBits && m.noiseDensityVPerRtHz && m.enobFitBits);
    const double snr = Db(peak * peak / 2.0 / kQuantisationPower);
    EXPECT_NEAR(*m.snrDb, snr, 0.1);
    const double enob = (snr - 1.76 + 0.01) / 6.02;
    EXPECT_NEAR(*m.enobBits, enob, 0.02);
    EXPECT_NEAR(*m.enobFitBits, enob, 0.02);
    const double density = std::sqrt(kQuantisationPower / (kRate / 2.0));
    EXPECT_NEAR(*m.noiseDensityVPerRtHz, density, 0.02 * density);
}

// A tone on a quarter of the rate repeats its codes every four samples: all their rounding
// lies on DC, the tone and half the rate, and the noise lines are empty. The ratios to that
// noise are null, with the limit the codes' quantisation sets.
TEST(SignalMetricsExactness, NoFigureClaimsMoreThanTheCodesResolve)
{
    test::GeneratedRecord record(QStringLiteral("sine:%1:1.0").arg(kRate / 4.0, 0, 'g', 17), 4096);
    SignalMetricsAnalyser analyser;
    const SignalMetrics m = analyser.analyse(record.data());
    ASSERT_EQ(m.condition, MetricsCondition::Tone);
    EXPECT_FALSE(m.snrDb || m.sinadDb || m.enobBits || m.thdNDb);
    EXPECT_EQ(m.noiseRatioReason, MetricReason::BelowCodeResolution);
    ASSERT_TRUE(m.snrLimitDb);
    EXPECT_NEAR(*m.snrLimitDb, Db(0.5 / kQuantisationPower), 0.01);
    EXPECT_FALSE(m.sinadFitDb || m.enobFitBits);
    EXPECT_NE(m.fitReason, MetricReason::None);
}

// White noise under harmonics: over many seeds the THD of a -119 dBc harmonic averages to
// its true power (the noise under it taken off), and a tone without harmonics reads below the
// noise, with a limit under the harmonic's level, instead of the noise's own THD.
TEST(SignalMetricsExactness, TheNoiseUnderTheHarmonicsIsTakenOff)
{
    constexpr int32_t kSeeds = 100;
    constexpr int32_t kCount = 16384;
    const double harmonic = std::pow(10.0, -119.0 / 20.0);
    SignalMetricsAnalyser analyser;
    double sum = 0.0;
    int32_t belowNoise = 0;
    for (int32_t seed = 1; seed <= kSeeds; ++seed) {
        test::GeneratedRecord with(
            QStringLiteral("sine:1000:1.0,sine:2000:%1,noise:0.00001,seed:%2")
                .arg(harmonic, 0, 'g', 17)
                .arg(seed),
            kCount);
        const SignalMetrics m = analyser.analyse(with.data());
        ASSERT_TRUE(m.thdDb) << seed;
        sum += std::pow(10.0, *m.thdDb / 10.0);

        test::GeneratedRecord without(
            QStringLiteral("sine:1000:1.0,noise:0.00001,seed:%1").arg(seed), kCount);
        const SignalMetrics pure = analyser.analyse(without.data());
        if (!pure.thdDb) {
            ++belowNoise;
            EXPECT_EQ(pure.thdReason, MetricReason::BelowNoise);
            ASSERT_TRUE(pure.thdNoiseLimitDb);
            EXPECT_LT(*pure.thdNoiseLimitDb, -125.0);
        }
    }
    // Each estimate scatters by sqrt(2·noise per line / harmonic power), 0.2 here; the mean of
    // 100 by a tenth of that: 0.25 dB are three of its standard deviations.
    EXPECT_NEAR(Db(sum / kSeeds), -119.0, 0.25);
    // Three standard deviations of the noise: a pure tone passes for distorted in about one
    // record of a hundred.
    EXPECT_GE(belowNoise, kSeeds - 4);
}

// Codes outside the converter's range are clipped, wherever they come from: no tone is made
// up from them and no span of codes overflows.
TEST(SignalMetricsExactness, CodesOutsideTheConvertersRangeAreClipped)
{
    std::vector<int32_t> tone(4096);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = kMidScaleCode +
                  static_cast<int32_t>(std::lround(2.0e7 * std::sin(0.1 * static_cast<double>(i))));
    const std::vector<std::pair<const char*, int32_t>> strays = {
        {"lowest int32", std::numeric_limits<int32_t>::min()},
        {"highest int32", std::numeric_limits<int32_t>::max()},
        {"one below 0", -1},
        {"one above 0xFFFFFF", 0x1000000},
    };
    SignalMetricsAnalyser analyser;
    {
        test::GeneratedRecord record(tone);
        const SignalMetrics m = analyser.analyse(record.data());
        EXPECT_EQ(m.condition, MetricsCondition::Clipped);
        EXPECT_FALSE(m.snrDb || m.fundamentalHz || m.codeNoisePp);
    }
    for (const auto& [name, code] : strays) {
        std::vector<int32_t> codes(4096, kMidScaleCode);
        codes[1000] = code;
        test::GeneratedRecord record(std::move(codes));
        const SignalMetrics m = analyser.analyse(record.data());
        EXPECT_EQ(m.condition, MetricsCondition::Clipped) << name;
        EXPECT_FALSE(m.codeNoisePp || m.noiseFreeResolutionBits) << name;
    }
}

// The measured noise-free resolution shrinks as longer records reach farther into the
// Gaussian tails; the 6.6 × RMS convention does not.
TEST(SignalMetricsExactness, NoiseFreeResolutionGivesBothConventions)
{
    const double rmsCodes = std::sqrt(std::pow(20e-6 / kVoltsPerCode, 2.0) + 1.0 / 12.0);
    const double sixSigma = 24.0 - std::log2(6.6 * rmsCodes);
    SignalMetricsAnalyser analyser;
    double measured[2] = {};
    int i = 0;
    for (int32_t count : {16384, 262144}) {
        test::GeneratedRecord record(QStringLiteral("dc:0.1,noise:0.00002"), count);
        const SignalMetrics m = analyser.analyse(record.data());
        ASSERT_TRUE(m.noiseFreeResolution6SigmaBits && m.noiseFreeResolutionBits);
        EXPECT_NEAR(*m.noiseFreeResolution6SigmaBits, sixSigma, 0.03) << count;
        measured[i++] = *m.noiseFreeResolutionBits;
    }
    EXPECT_GT(measured[0], measured[1]);
}

} // namespace
} // namespace korvex
