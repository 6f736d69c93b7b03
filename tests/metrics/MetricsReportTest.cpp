// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/MetricsReport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace korvex {
namespace {

SignalMetrics BenchFigures()
{
    SignalMetrics m;
    m.condition = MetricsCondition::Tone;
    m.sampleCount = 65536;
    m.sampleRateHz = 31250.0;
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
    m.noiseFloorVPerLine = 13.82e-9;
    return m;
}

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
    };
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
    m.codeNoiseRms = 67.1;
    m.codeNoiseRmsV = 20.0e-6;
    m.codeNoisePp = 452.0;
    m.codeNoisePpV = 452.0 * 5.0 / 16777216.0;
    m.effectiveResolutionBits = 17.9316;
    const std::vector<MetricsRow> rows = MetricsRows(m);
    EXPECT_EQ(rows[0].value, QStringLiteral("トーンなし (雑音と直流)"));
    EXPECT_EQ(rows[14].value, QStringLiteral("67.10 LSB (20.000 µVrms)"));
    EXPECT_EQ(rows[15].value, QStringLiteral("452 LSB (134.71 µV)"));
    EXPECT_EQ(rows[16].value, QStringLiteral("17.93 bit"));
    EXPECT_EQ(rows[17].value, QStringLiteral("－"));
    EXPECT_EQ(rows[1].value, QStringLiteral("－"));
}

TEST(MetricsReport, JsonCarriesEveryNamedMetricInSiUnitsAndNullForTheRest)
{
    const QJsonObject json = MetricsJson(BenchFigures());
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
    EXPECT_TRUE(json.value(QStringLiteral("code_noise_rms")).isNull());
    EXPECT_TRUE(json.value(QStringLiteral("effective_resolution_bits")).isNull());

    const QByteArray text = QJsonDocument(json).toJson();
    QJsonParseError error;
    const QJsonDocument back = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(back.object(), json);
}

TEST(MetricsReport, NoDataNamesItsCondition)
{
    const SignalMetrics none;
    EXPECT_EQ(MetricsRows(none)[0].value, QStringLiteral("データがありません"));
    const QJsonObject json = MetricsJson(none);
    EXPECT_EQ(json.value(QStringLiteral("condition")).toString(), QStringLiteral("no_data"));
    EXPECT_TRUE(json.value(QStringLiteral("sample_rate_hz")).isNull());
    EXPECT_TRUE(json.value(QStringLiteral("snr_db")).isNull());
}

} // namespace
} // namespace korvex
