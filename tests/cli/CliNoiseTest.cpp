// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliProcess.h"
#include "support/TempFolder.h"

#include "core/MeasureData.h"
#include "recording/ExactRate.h"
#include "recording/RecordingFileWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace korvex {
namespace {

using NoiseRun = test::CliRun;

// Runs the noise command with the default options: no input, the system environment, the test's
// working directory and piped output.
NoiseRun runNoise(const QStringList& arguments)
{
    return test::RunKorvexCli(QStringList{QStringLiteral("noise")} + arguments);
}

// A recording of 0.1 V, 20 µV of Gaussian noise and a ramp, in the unit's runs of 262144
// samples, at 1000 samples per second.
void writeRecording(const QString& path, int64_t count, double rampVPerHour)
{
    RecordingMetadata m;
    m.sampleRateHz = 1000.0;
    m.spsSel = 10;
    m.channel = 0;
    m.voltsPerCode = kConverterVoltsPerCode;
    m.startDateTime = "2026-12-13T06:25:00+00:00";
    m.program = "Korvex test";
    std::vector<int32_t> codes(static_cast<size_t>(count));
    // A fixed seed makes the noise, and so every figure checked below, the same on each run.
    std::mt19937_64 random(11);
    std::normal_distribution<double> gauss(0.0, 20e-6);
    for (int64_t i = 0; i < count; ++i) {
        // At 1000 sps an hour is 3.6e6 samples, so the ramp in V per hour divided by 3.6e6 gives
        // volts per sample.
        const double volts = 0.1 + rampVPerHour * static_cast<double>(i) / 3.6e6 + gauss(random);
        // Volts become codes by rounding to the nearest step and offsetting from kMidScaleCode.
        codes[static_cast<size_t>(i)] =
            kMidScaleCode + static_cast<int32_t>(std::lround(volts / kConverterVoltsPerCode));
    }
    RecordingFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, m, error)) << error;
    ASSERT_TRUE(writer.write(codes.data(), static_cast<int32_t>(codes.size()), error)) << error;
    ASSERT_TRUE(writer.close(error)) << error;
}

TEST(CliNoiseTest, AnHourOfRecordingGivesTheFiguresUnderTheirNames)
{
    test::TempFolder folder;
    const QString recording = folder.path(QStringLiteral("hour.flac"));
    // 3600000 samples hold 13 whole runs of 262144 and a partial one, which gives the 14 stretches
    // checked below.
    writeRecording(recording, 3600000, 10e-6);
    const QString histogram = folder.path(QStringLiteral("h.csv"));
    const NoiseRun run =
        runNoise({recording, QStringLiteral("--json"), QStringLiteral("--allan"),
                  QStringLiteral("--band"), QStringLiteral("1:100"), QStringLiteral("--trend"),
                  QStringLiteral("60"), QStringLiteral("--histogram"), histogram});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.outBytes).object();
    EXPECT_EQ(json.value("schema_version").toInt(), 1);
    for (const char* key :
         {"code_mean", "code_noise_rms", "code_noise_pp", "effective_resolution_bits",
          "noise_free_resolution_bits", "noise_free_resolution_6sigma_bits", "noise_pp_0p1_10hz_v",
          "band_noise_v", "corner_1f_hz", "allan", "drift_v_per_hour", "trend"})
        EXPECT_TRUE(json.contains(QLatin1String(key))) << key;

    // The noise in codes is the 20 µV sigma divided by the volts per code, held to within 2%.
    const double sigmaCodes = 20e-6 / kConverterVoltsPerCode;
    EXPECT_NEAR(json.value("code_noise_rms").toDouble(), sigmaCodes, 0.02 * sigmaCodes);
    EXPECT_NEAR(json.value("drift_v_per_hour").toDouble(), 10e-6, 0.02 * 10e-6);
    // 20 µV over 500 Hz, 99 Hz of it.
    const double band = 20e-6 * std::sqrt(99.0 / 500.0);
    EXPECT_NEAR(json.value("band_noise_v").toDouble(), band, 0.0116 * band);
    // White noise in the 0.1-10 Hz band is about 2.8 µV RMS: its peak to peak over 10 s
    // lies some 5 to 8 times that.
    const double lowFrequency = json.value("noise_pp_0p1_10hz_v").toDouble();
    // 2.8 µV times 5 to 8 is about 14 to 22 µV, and the bounds of 12 and 25 µV leave a margin on
    // both sides.
    EXPECT_GT(lowFrequency, 12e-6);
    EXPECT_LT(lowFrequency, 25e-6);
    EXPECT_TRUE(json.value("corner_1f_hz").isNull());
    // Runs of 262144 samples: 14 stretches, Allan deviation up to a tenth of one.
    EXPECT_EQ(json.value("contiguous_stretches").toInt(), 14);
    const QJsonArray allan = json.value("allan").toArray();
    // A tenth of a run is 26214 samples. The powers of two up to it are 1 to 16384, which is 2^0
    // to 2^14, or 15 points.
    ASSERT_EQ(allan.size(), 15);
    // One sample at 1000 sps is 0.001 s.
    EXPECT_DOUBLE_EQ(allan[0].toObject().value("tau_s").toDouble(), 0.001);
    // For white noise, the Allan variance over one sample is sigma squared, so the deviation is
    // the 20 µV sigma.
    EXPECT_NEAR(allan[0].toObject().value("adev_v").toDouble(), 20e-6, 0.4e-6);
    const QJsonArray trend = json.value("trend").toArray();
    // --trend 60 makes one entry per 60 s, and an hour gives at least 60 entries.
    ASSERT_GE(trend.size(), 60);
    EXPECT_NEAR(trend[0].toObject().value("rms_v").toDouble(), 20e-6, 1e-6);
    EXPECT_DOUBLE_EQ(trend[1].toObject().value("t_s").toDouble(), 60.0);

    const QList<QByteArray> lines = folder.read(QStringLiteral("h.csv")).split('\n');
    ASSERT_GT(lines.size(), 100);
    EXPECT_EQ(lines[0], "code,count");
    int64_t total = 0;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            total += lines[i].split(',').value(1).toLongLong();
    // Every sample must land in exactly one histogram bin.
    EXPECT_EQ(total, 3600000);
}

// 100 samples at 1000 sps last 0.1 s, which is too short for the 0.1-10 Hz figure and the 1/f
// corner. Those must come out as null in JSON and as a dash in text, while the plain RMS is still
// given.
TEST(CliNoiseTest, ShortRecordingGivesNullsAndTheTextSaysSo)
{
    test::TempFolder folder;
    const QString recording = folder.path(QStringLiteral("short.wav"));
    writeRecording(recording, 100, 0.0);
    const NoiseRun json =
        runNoise({recording, QStringLiteral("--json"), QStringLiteral("--allan")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(json.outBytes).object();
    EXPECT_TRUE(object.value("noise_pp_0p1_10hz_v").isNull());
    EXPECT_TRUE(object.value("corner_1f_hz").isNull());
    EXPECT_TRUE(object.value("code_noise_rms").isDouble());
    EXPECT_EQ(object.value("allan").toArray().size(), 4); // m = 1, 2, 4, 8
    // No NaN may reach the JSON text, and missing figures must appear as null.
    EXPECT_FALSE(json.outBytes.contains("nan"));

    const NoiseRun text = runNoise({recording});
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(text.outBytes).contains(QStringLiteral("0.1-10 Hz ノイズ: －")));
}

TEST(CliNoiseTest, BadArgumentsAndFilesAreRefusedClearly)
{
    test::TempFolder folder;
    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    const QString missing = folder.path(QStringLiteral("none.flac"));
    const QString garbage = folder.write(QStringLiteral("bad.wav"), QByteArray("not a wave"));
    // The first four cases are usage errors with exit 2, so the missing file never matters. Only
    // the last two reach a file and exit 1.
    for (const Case& c :
         {Case{{}, 2, "noise takes one data file"},
          Case{{missing, QStringLiteral("--band"), QStringLiteral("5:1")}, 2, "--band takes F1:F2"},
          Case{{missing, QStringLiteral("--trend"), QStringLiteral("0")}, 2, "--trend takes"},
          Case{{missing, QStringLiteral("--bogus")}, 2, "unknown switch --bogus"},
          Case{{missing}, 1, "none.flac"}, Case{{garbage}, 1, "bad.wav"}}) {
        const NoiseRun run = runNoise(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.outBytes.isEmpty());
    }
}

} // namespace
} // namespace korvex
