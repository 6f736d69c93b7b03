// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSignals.h"

#include "metrics/SignalMetrics.h"
#include "noise/NoiseAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace korvex {
namespace {

TEST(CodeHistogramTest, CountsEqualNumpysPerCodeCounts)
{
    const test::TestStream stream = test::FixtureSignal(250.0, 60.0, 1);
    NoiseAnalysis analysis;
    // The samples go in in blocks of 999.
    test::Deliver(stream, analysis, 999);

    // Expects a header "code,count" and then one line per code, compared entry by entry. The file
    // and counts() must therefore list the same codes in the same order.
    std::ifstream file(KORVEX_NOISE_FIXTURES "/histogram_counts.csv");
    ASSERT_TRUE(file.is_open());
    std::string line;
    std::getline(file, line);
    ASSERT_EQ(line, "code,count");
    std::vector<CodeCount> expected;
    while (std::getline(file, line)) {
        const auto comma = line.find(',');
        // Splits each line at its first comma into the code and its count.
        expected.push_back({std::stoi(line.substr(0, comma)), std::stoll(line.substr(comma + 1))});
    }
    const std::vector<CodeCount> counts = analysis.histogram().counts();
    ASSERT_EQ(counts.size(), expected.size());
    for (size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i].code, expected[i].code);
        EXPECT_EQ(counts[i].count, expected[i].count) << "code " << counts[i].code;
    }
}

// NoiseAnalysis and SignalMetricsAnalyser take the same samples, and their code-noise figures must
// agree.
TEST(CodeHistogramTest, SpreadIsTheMetricsCodeNoise)
{
    test::SignalRecipe recipe;
    recipe.count = 1 << 16;
    recipe.sigmaV = 5e-6;
    const test::TestStream stream = test::MakeSignal(recipe);
    NoiseAnalysis analysis;
    test::Deliver(stream, analysis, 4096);
    const NoiseFigures f = analysis.figures();

    std::vector<int32_t> codes = stream.codes;
    std::vector<float> volts(stream.volts.begin(), stream.volts.end());
    TMeasureData data;
    data.ad_dnum = recipe.count;
    data.codes = codes.data();
    data.volts = volts.data();
    // One spectral line per record: rate divided by sample count.
    data.deltaF = static_cast<float>(recipe.rateHz / recipe.count);
    SignalMetricsAnalyser analyser;
    const SignalMetrics metrics = analyser.analyse(data);
    // Noise alone must be classified as NoTone; the code-noise figures are compared only on that
    // path.
    ASSERT_EQ(metrics.condition, MetricsCondition::NoTone);

    ASSERT_TRUE(f.codeNoiseRms && f.codeNoisePp && f.effectiveResolutionBits);
    EXPECT_NEAR(*f.codeNoiseRms, *metrics.codeNoiseRms, 1e-12 * *metrics.codeNoiseRms);
    EXPECT_EQ(*f.codeNoisePp, *metrics.codeNoisePp);
    EXPECT_NEAR(*f.effectiveResolutionBits, *metrics.effectiveResolutionBits, 1e-12);
    EXPECT_NEAR(*f.noiseFreeResolutionBits, *metrics.noiseFreeResolutionBits, 1e-12);
    // With about 17 codes rms: 6.6 · 17 ≈ 112, log2 ≈ 6.8, about 17.2 bits.
    EXPECT_NEAR(*f.noiseFreeResolution6SigmaBits, 24.0 - std::log2(6.6 * *f.codeNoiseRms), 1e-12);
    EXPECT_NEAR(*f.codeNoiseRmsV, *f.codeNoiseRms * test::kTestVoltsPerCode, 1e-18);

    double sum = 0.0;
    for (int32_t c : stream.codes)
        sum += c;
    // The mean code is checked against a plain sum over every code of the stream.
    EXPECT_NEAR(*f.codeMean, sum / recipe.count, 1e-9);
    // 5 µV of noise is about 17 codes.
    EXPECT_NEAR(*f.codeNoiseRms, 5e-6 / test::kTestVoltsPerCode, 0.5);
}

} // namespace
} // namespace korvex
