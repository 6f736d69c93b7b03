// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/MetricsReport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace korvex {
namespace {

// Hand-set figures for the bench tone at 65536 samples. No code-noise field is set, so those rows
// must read the dash.
SignalMetrics BenchFigures()
{
    SignalMetrics m;
    m.condition = MetricsCondition::Tone;
    m.sampleCount = 65536;
    m.sampleRateHz = 31250.0;
    // 31250/65536 ≈ 0.4768 Hz, the Δf printed in the noise floor row.
    m.lineWidthHz = 31250.0 / 65536.0;
    m.fundamentalHz = 1000.00002;
    m.fundamentalVrms = 0.70710678;
    m.fundamentalDbfs = -7.9588;
    m.snrDb = 90.9712;
    m.thdDb = -59.5861;
    m.thdNDb = -59.5835;
    m.sinadDb = 59.5835;
    m.sfdrDbc = 60.0012;
    m.spurHz = 2000.0001;
    m.enobBits = 10.9293;
    m.noiseRmsV = 20.0123e-6;
    m.noiseDensityVPerRtHz = 160.098e-9;
    // 20·log10(13.82e-9) ≈ -157.19 dBV, the noise floor row's value.
    m.noiseFloorVPerLine = 13.82e-9;
    m.fitFundamentalHz = 1000.0000013;
    m.fitFundamentalVrms = 0.70710701;
    // Rounds to "-90.00 °" in the phase row.
    m.fitPhaseDeg = -90.0012;
    m.sinadFitDb = 59.5829;
    m.enobFitBits = 10.9292;
    return m;
}

// Pins the order and text of all 24 rows. Other tests index them (14 to 18 are the code-noise and
// resolution rows), so inserting a row shifts those indices.
TEST(MetricsReport, RowsGiveJapaneseLabelsValuesWithUnitsAndADashForWhatDoesNotApply)
{
    const std::vector<MetricsRow> rows = MetricsRows(BenchFigures());
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"信号", "単一トーン"},
        {"基本波周波数", "1000.0000 Hz"},
        {"基本波振幅", "707.11 mVrms"},
        {"基本波レベル", "-7.96 dBFS"},
        {"SNR", "90.97 dB"},
        {"THD (2～9次)", "-59.59 dB"},
        {"THD+N", "-59.58 dB"},
        {"SINAD", "59.58 dB"},
        {"SFDR", "60.00 dBc"},
        {"最大スプリアス周波数", "2000.0001 Hz"},
        {"ENOB (有効ビット数)", "10.93 bit"},
        {"ノイズ実効値", "20.012 µVrms"},
        {"ノイズ密度", "160.10 nV/√Hz"},
        {"ノイズフロア (1ライン)", "-157.19 dBV (Δf 0.4768 Hz)"},
        {"コードノイズ実効値", "－"},
        {"コードノイズ p-p", "－"},
        {"実効分解能", "－"},
        {"ノイズフリー分解能", "－"},
        {"ノイズフリー分解能 (6.6σ)", "－"},
        {"基本波周波数 (サインフィット)", "1000.0000 Hz"},
        {"基本波振幅 (サインフィット)", "707.11 mVrms"},
        {"基本波位相 (サインフィット)", "-90.00 °"},
        {"SINAD (サインフィット)", "59.58 dB"},
        {"ENOB (サインフィット)", "10.93 bit"},
    };
    // Asserted first, so the indexing below cannot run past either vector.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].label, QString::fromUtf8(expected[i].first));
        EXPECT_EQ(rows[i].value, QString::fromUtf8(expected[i].second)) << expected[i].first;
    }
}

TEST(MetricsReport, CodeSpreadsReadInCodesAndInVolts)
{
    SignalMetrics m;
    m.condition = MetricsCondition::NoTone;
    // 67.1 LSB prints as "67.10 LSB", followed by its volts, 20.000 µVrms, in brackets.
    m.codeNoiseRms = 67.1;
    m.codeNoiseRmsV = 20.0e-6;
    m.codeNoisePp = 452.0;
    // 452 × 5 V / 2^24 ≈ 134.71 µV, the volts shown in the p-p row.
    m.codeNoisePpV = 452.0 * 5.0 / 16777216.0;
    m.effectiveResolutionBits = 17.9316;
    const std::vector<MetricsRow> rows = MetricsRows(m);
    EXPECT_EQ(rows[0].value, QStringLiteral("トーンなし (雑音と直流)"));
    EXPECT_EQ(rows[14].value, QStringLiteral("67.10 LSB (20.000 µVrms)"));
    EXPECT_EQ(rows[15].value, QStringLiteral("452 LSB (134.71 µV)"));
    EXPECT_EQ(rows[16].value, QStringLiteral("17.93 bit"));
    // Noise-free resolution is left empty, so its row reads the dash while the rows before it show
    // values.
    EXPECT_EQ(rows[17].value, QStringLiteral("－"));
    EXPECT_EQ(rows[1].value, QStringLiteral("－"));
}

TEST(MetricsReport, JsonCarriesEveryNamedMetricInSiUnitsAndNullForTheRest)
{
    const QJsonObject json = MetricsJson(BenchFigures());
    // Every named key must exist in the object, even where its value is null.
    for (const char* name :
         {"fundamental_hz", "fundamental_vrms", "fundamental_dbfs", "snr_db", "thd_db", "thd_n_db",
          "sinad_db", "sfdr_dbc", "spur_hz", "enob_bits", "noise_rms_v", "noise_density_v_per_rthz",
          "code_noise_rms", "code_noise_pp", "effective_resolution_bits",
          "noise_free_resolution_bits"})
        EXPECT_TRUE(json.contains(QString::fromLatin1(name))) << name;
    EXPECT_EQ(json.value(QStringLiteral("condition")).toString(), QStringLiteral("tone"));
    EXPECT_EQ(json.value(QStringLiteral("sample_count")).toInt(), 65536);
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("noise_density_v_per_rthz")).toDouble(), 160.098e-9);
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("thd_db")).toDouble(), -59.5861);
    // Code noise and effective resolution are unset in the bench figures, so both come out as
    // null.
    EXPECT_TRUE(json.value(QStringLiteral("code_noise_rms")).isNull());
    EXPECT_TRUE(json.value(QStringLiteral("effective_resolution_bits")).isNull());

    // Round trip through the JSON text: parsing it back must give an equal object, so no value is
    // lost when it is printed.
    const QByteArray text = QJsonDocument(json).toJson();
    QJsonParseError error;
    const QJsonDocument back = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(back.object(), json);
}

// Slow rates: frequencies keep four significant digits below 1 Hz; the measured noise-free
// resolution names its count; limits read as bounds and every null has a reason word.
TEST(MetricsReport, LimitsBoundsAndReasonsAreSpelledOut)
{
    // A slow rate: a line width of 1.25/65536 ≈ 1.907e-5 Hz needs four significant digits,
    // "0.00001907", which fixed decimals would lose.
    SignalMetrics m = BenchFigures();
    m.sampleCount = 16384;
    m.lineWidthHz = 1.25 / 65536.0;
    // Prints as "0.07629 Hz", four significant digits.
    m.fundamentalHz = 0.076293945;
    m.snrDb.reset();
    m.thdNDb.reset();
    m.sinadDb.reset();
    m.enobBits.reset();
    m.noiseRatioReason = MetricReason::BelowCodeResolution;
    // With snrDb reset, this limit prints as a bound, "> 138.03 dB", followed by its reason.
    m.snrLimitDb = 138.0312;
    m.thdDb.reset();
    m.thdReason = MetricReason::BelowNoise;
    m.thdNoiseLimitDb = -120.504;
    m.sinadFitDb.reset();
    m.enobFitBits.reset();
    m.fitReason = MetricReason::BelowCodeResolution;
    const std::vector<MetricsRow> rows = MetricsRows(m);
    EXPECT_EQ(rows[1].value, QStringLiteral("0.07629 Hz"));
    EXPECT_EQ(rows[4].value, QStringLiteral("> 138.03 dB (24ビットコードの限界)"));
    EXPECT_EQ(rows[5].value, QStringLiteral("< -120.50 dB (雑音以下)"));
    EXPECT_EQ(rows[7].value, QStringLiteral("－ (24ビットコードの分解能以下)"));
    EXPECT_EQ(rows[13].value, QStringLiteral("-157.19 dBV (Δf 0.00001907 Hz)"));

    const QJsonObject json = MetricsJson(m);
    const QJsonObject reasons = json.value(QStringLiteral("reasons")).toObject();
    EXPECT_EQ(json.value(QStringLiteral("schema_version")).toInt(), kMetricsSchemaVersion);
    EXPECT_TRUE(json.value(QStringLiteral("snr_db")).isNull());
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("snr_limit_db")).toDouble(), 138.0312);
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("thd_noise_limit_db")).toDouble(), -120.504);
    // The reason word expected for each key. The code-noise keys carry tone_present because the
    // condition is Tone.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"snr_db", "below_code_resolution"}, {"enob_bits", "below_code_resolution"},
        {"thd_db", "below_noise"},           {"sinad_fit_db", "below_code_resolution"},
        {"code_noise_rms", "tone_present"},  {"noise_free_resolution_6sigma_bits", "tone_present"},
    };
    for (const auto& [name, reason] : expected)
        EXPECT_EQ(reasons.value(QString::fromLatin1(name)).toString(), QString::fromLatin1(reason))
            << name;
    // Every null has its reason, and nothing present has one.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != QStringLiteral("reasons")) {
            EXPECT_EQ(reasons.contains(it.key()), it.value().isNull()) << it.key().toStdString();
        }
    }

    // No tone: the measured noise-free row appends the sample count, the 6.6σ row does not, and
    // the missing SNR's reason is no_tone.
    SignalMetrics dc;
    dc.condition = MetricsCondition::NoTone;
    dc.sampleCount = 16384;
    dc.noiseFreeResolutionBits = 14.9812;
    dc.noiseFreeResolution6SigmaBits = 15.1234;
    EXPECT_EQ(MetricsRows(dc)[17].value, QStringLiteral("14.98 bit (N = 16384)"));
    EXPECT_EQ(MetricsRows(dc)[18].value, QStringLiteral("15.12 bit"));
    EXPECT_EQ(
        MetricsJson(dc).value(QStringLiteral("reasons")).toObject().value(QStringLiteral("snr_db")),
        QStringLiteral("no_tone"));
}

TEST(MetricsReport, NoDataNamesItsCondition)
{
    // A default-built SignalMetrics reads as no data, with sample_rate_hz and snr_db both null.
    const SignalMetrics none;
    EXPECT_EQ(MetricsRows(none)[0].value, QStringLiteral("データがありません"));
    const QJsonObject json = MetricsJson(none);
    EXPECT_EQ(json.value(QStringLiteral("condition")).toString(), QStringLiteral("no_data"));
    EXPECT_TRUE(json.value(QStringLiteral("sample_rate_hz")).isNull());
    EXPECT_TRUE(json.value(QStringLiteral("snr_db")).isNull());
}

} // namespace
} // namespace korvex
