// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetricsTestData.h"

#include "metrics/MetricsReport.h"
#include "metrics/SignalMetrics.h"

#include <QJsonValue>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace korvex {
namespace {

// Every record in this suite has 4096 samples, a power of two, so its lines lie rate/4096 apart;
// the counts the analyser must refuse below are 32, 3000 and zero.
constexpr int32_t kCount = 4096;
// The generator's sample period at 31250 samples per second, as the unit steps its time.
const double kRate = 1.0 / (static_cast<double>(0.032f) / 1000.0);

// A tone on line k of kCount samples, exactly.
QString ToneOnLine(double line, const char* rest = "")
{
    return QStringLiteral("sine:%1:1.0%2").arg(line * kRate / kCount, 0, 'g', 17).arg(rest);
}

// Gives count copies of one code; with a count of zero the vector is empty.
std::vector<int32_t> Constant(int32_t code, int32_t count = kCount)
{
    return std::vector<int32_t>(static_cast<size_t>(count), code);
}

std::vector<std::optional<double>> AllValues(const SignalMetrics& m)
{
    // Collects the optional figures that every bad input must leave either empty or finite; a
    // field left out of this list escapes the finiteness check.
    return {m.fundamentalHz,
            m.fundamentalVrms,
            m.fundamentalDbfs,
            m.snrDb,
            m.thdDb,
            m.thdNDb,
            m.sinadDb,
            m.sfdrDbc,
            m.spurHz,
            m.enobBits,
            m.noiseRmsV,
            m.noiseDensityVPerRtHz,
            m.noiseFloorVPerLine,
            m.codeNoiseRms,
            m.codeNoisePp,
            m.codeNoiseRmsV,
            m.codeNoisePpV,
            m.effectiveResolutionBits,
            m.noiseFreeResolutionBits};
}

// One parameter row: how to build the record, and what the analyser must report for it.
struct BadInput
{
    // Becomes the instance's test name through the name generator below, so it may hold only
    // letters, digits or underscores.
    const char* name;
    // A factory rather than a record: GeneratedRecord cannot be copied and its data points into
    // its own vectors, so each run builds one on the heap, where it stays put.
    std::function<std::unique_ptr<test::GeneratedRecord>()> make;
    MetricsCondition condition;
    bool tonePresent; // the single-tone metrics have values
    // Checked through noiseRmsV and through the JSON key noise_rms_v.
    bool noisePresent;
    // Checked through codeNoiseRms and code_noise_rms; in the rows below it is true only for the
    // NoTone inputs.
    bool codesPresent;
};

class MetricsOnBadInput : public ::testing::TestWithParam<BadInput>
{
};

// No NaN, no infinity, no crash: what cannot be computed is empty, reads "－" in the window's
// rows and null in the JSON object.
TEST_P(MetricsOnBadInput, GivesOnlyFiniteValuesAndMarksTheRestNotApplicable)
{
    const BadInput& input = GetParam();
    const std::unique_ptr<test::GeneratedRecord> record = input.make();
    SignalMetricsAnalyser analyser;
    const SignalMetrics m = analyser.analyse(record->data());
    EXPECT_EQ(m.condition, input.condition);
    for (const std::optional<double>& value : AllValues(m))
        EXPECT_TRUE(!value || std::isfinite(*value));
    EXPECT_EQ(m.snrDb.has_value(), input.tonePresent);
    EXPECT_EQ(m.fundamentalHz.has_value(), input.tonePresent);
    EXPECT_EQ(m.noiseRmsV.has_value(), input.noisePresent);
    EXPECT_EQ(m.codeNoiseRms.has_value(), input.codesPresent);

    const QJsonObject json = MetricsJson(m);
    // Each flag must agree with both the optional and its JSON key: an absent figure is written as
    // null, not dropped and not written as zero.
    EXPECT_EQ(json.value(QStringLiteral("snr_db")).isNull(), !input.tonePresent);
    EXPECT_EQ(json.value(QStringLiteral("noise_rms_v")).isNull(), !input.noisePresent);
    EXPECT_EQ(json.value(QStringLiteral("code_noise_rms")).isNull(), !input.codesPresent);
    for (const QJsonValue& value : json)
        EXPECT_TRUE(value.isNull() || value.isString() || std::isfinite(value.toDouble()));

    int notApplicable = 0;
    for (const MetricsRow& row : MetricsRows(m)) {
        // Case-insensitive, so "NaN", "inf" and "Infinity" are all caught.
        EXPECT_FALSE(row.value.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        EXPECT_FALSE(row.value.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
        // The bool adds 1 for each row whose value is exactly the dash and nothing else.
        notApplicable += row.value == kNotApplicable;
    }
    // At least one dash exactly when some group of figures is missing; a row that holds the dash
    // followed by a reason does not count.
    EXPECT_EQ(notApplicable > 0, !(input.tonePresent && input.noisePresent && input.codesPresent));
}

std::unique_ptr<test::GeneratedRecord> Generated(QString signal, int32_t count = kCount)
{
    // The record parses the signal string itself and reports bad syntax as a test failure.
    return std::make_unique<test::GeneratedRecord>(signal, count);
}

std::unique_ptr<test::GeneratedRecord> FromCodes(std::vector<int32_t> codes)
{
    // Codes go in as given, with no generator, so values the generator would never produce can be
    // tried.
    return std::make_unique<test::GeneratedRecord>(std::move(codes));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, MetricsOnBadInput,
    ::testing::Values(
        BadInput{"NoTone", [] { return Generated(QStringLiteral("noise:0.00002")); },
                 MetricsCondition::NoTone, false, true, true},
        BadInput{"AllZeroVolts", [] { return FromCodes(Constant(kMidScaleCode)); },
                 MetricsCondition::NoTone, false, true, true},
        BadInput{"DcWithoutNoise", [] { return Generated(QStringLiteral("dc:0.1")); },
                 MetricsCondition::NoTone, false, true, true},
        BadInput{"Clipped", [] { return Generated(QStringLiteral("sine:1000:3.0")); },
                 MetricsCondition::Clipped, false, false, false},
        BadInput{"AllZeroCodes", [] { return FromCodes(Constant(0)); }, MetricsCondition::Clipped,
                 false, false, false},
        BadInput{"ToneOnLineOne", [] { return Generated(ToneOnLine(1.0, ",noise:0.00002")); },
                 MetricsCondition::ToneAtBandEdge, false, true, false},
        BadInput{"ToneOnTheLastLine",
                 [] { return Generated(ToneOnLine(kCount / 2 - 1, ",noise:0.00002")); },
                 MetricsCondition::ToneAtBandEdge, false, true, false},
        BadInput{"ToneAtHalfTheRate",
                 [] { return Generated(ToneOnLine(kCount / 2, ":90,noise:0.00002")); },
                 MetricsCondition::ToneAtBandEdge, false, true, false},
        BadInput{"NoiselessToneOnALine", [] { return Generated(ToneOnLine(100.0)); },
                 MetricsCondition::Tone, true, true, false},
        // At a quarter of the rate the 2nd harmonic falls on half the rate and the 4th on
        // DC; at a third the 2nd falls on the fundamental itself.
        BadInput{"HarmonicsOnDcAndHalfTheRate",
                 [] { return Generated(ToneOnLine(kCount / 4.0, ",noise:0.00002")); },
                 MetricsCondition::Tone, true, true, false},
        BadInput{"HarmonicOnTheFundamental",
                 [] { return Generated(ToneOnLine(kCount / 3.0, ",noise:0.00002")); },
                 MetricsCondition::Tone, true, true, false},
        BadInput{"HarmonicsBeyondTheBand",
                 [] { return Generated(QStringLiteral("sine:14000:1.0,noise:0.00002")); },
                 MetricsCondition::Tone, true, true, false},
        BadInput{"TooFewSamples", [] { return FromCodes(Constant(kMidScaleCode, 32)); },
                 MetricsCondition::NoData, false, false, false},
        BadInput{"NotAPowerOfTwo", [] { return FromCodes(Constant(kMidScaleCode, 3000)); },
                 MetricsCondition::NoData, false, false, false},
        BadInput{"Empty", [] { return FromCodes({}); }, MetricsCondition::NoData, false, false,
                 false}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// NoData comes both from an empty data set and from a record whose line step deltaF is zero or
// NaN, even though its samples are valid.
TEST(SignalMetrics, ADataSetWithoutARateOrSamplesHasNoMetrics)
{
    SignalMetricsAnalyser analyser;
    TMeasureData none;
    EXPECT_EQ(analyser.analyse(none).condition, MetricsCondition::NoData);
    test::GeneratedRecord record(QStringLiteral("sine:1000:1.0"), kCount);
    // deltaF is overwritten after conversion and the samples stay, so only the step decides the
    // outcome.
    record.data().deltaF = 0.0f;
    EXPECT_EQ(analyser.analyse(record.data()).condition, MetricsCondition::NoData);
    record.data().deltaF = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(analyser.analyse(record.data()).condition, MetricsCondition::NoData);
}

// One analyser serves records of different lengths one after the other.
TEST(SignalMetrics, AnAnalyserTakesRecordsOfAnyLengthInTurn)
{
    SignalMetricsAnalyser analyser;
    // value_or(0.0) makes a missing SNR fail the near check instead of throwing.
    double snr[3] = {};
    int i = 0;
    for (int32_t count : {65536, 4096, 65536}) {
        test::GeneratedRecord record(QStringLiteral("sine:1000:1.0,noise:0.00002"), count);
        snr[i++] = analyser.analyse(record.data()).snrDb.value_or(0.0);
    }
    // The 4096-sample run in the middle must still meet the analytic 90.97 dB.
    EXPECT_NEAR(snr[1], 90.97, 0.5);
    // Exact equality: the second 65536-sample run must give bit for bit the first one's SNR, so
    // nothing kept from the 4096 run may change the result.
    EXPECT_EQ(snr[0], snr[2]);
}

} // namespace
} // namespace korvex
