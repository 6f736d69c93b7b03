// SPDX-License-Identifier: GPL-3.0-or-later
// korvex-cli spectrum: the module's numbers on a recording, the outputs, and bad input.
#include "CliProcess.h"
#include "recording/InputFiles.h"
#include "recording/RecordingFileWriter.h"
#include "spectrum/SpectrumExport.h"
#include "spectrum/WelchAverager.h"
#include "support/TempFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace korvex {
namespace {

using test::CliRun;

CliRun runSpectrum(const QStringList& arguments)
{
    // Puts the spectrum command ahead of the given arguments.
    return test::RunKorvexCli(QStringList{QStringLiteral("spectrum")} + arguments);
}

// A Korvex FLAC recording of two runs of noise and a tone, as the recorder writes them.
QString WriteRecording(const test::TempFolder& folder)
{
    RecordingMetadata metadata;
    metadata.sampleRateHz = 31250.0;
    metadata.spsSel = 16;
    // 2.5 V spread over 2^23 codes.
    metadata.voltsPerCode = 2.5 / 8388608.0;
    // With 40000 samples per run, the 80000 codes written below make two runs.
    metadata.runSamples = 40000;
    metadata.startDateTime = "2026-01-01T00:00:00+09:00";
    metadata.program = "Korvex test";
    const QString path = folder.path(QStringLiteral("rec.flac"));
    RecordingFileWriter writer;
    std::string error;
    EXPECT_TRUE(writer.open(path, metadata, error)) << error;
    // A fixed seed makes the recording the same on every run.
    std::mt19937 generator(7);
    std::normal_distribution<double> noise(0.0, 300.0);
    std::vector<int32_t> codes(80000);
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = 0x800000 + static_cast<int32_t>(std::lround(
                                  1e6 * std::sin(0.3 * static_cast<double>(i)) + noise(generator)));
    EXPECT_TRUE(writer.write(codes.data(), static_cast<int32_t>(codes.size()), error)) << error;
    EXPECT_TRUE(writer.close(error)) << error;
    return path;
}

// A foreign 32-bit float WAV file, as another program writes one.
QString WriteFloatWav(const test::TempFolder& folder, const std::vector<float>& samples)
{
    // WAV fields are little-endian, so values are appended lowest byte first.
    auto le32 = [](QByteArray& bytes, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    auto le16 = [](QByteArray& bytes, uint16_t value) {
        bytes.append(static_cast<char>(value & 0xFF));
        bytes.append(static_cast<char>(value >> 8));
    };
    // Four bytes per 32-bit float sample.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 4);
    QByteArray wav("RIFF");
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the fmt chunk and 8 for the
    // data header, plus the samples.
    le32(wav, 36 + dataBytes);
    wav.append("WAVEfmt ");
    le32(wav, 16);
    le16(wav, 3); // IEEE float
    // One channel at 8000 Hz. The byte rate is 8000 × 4 and each frame is 4 bytes of 32 bits.
    le16(wav, 1);
    le32(wav, 8000);
    le32(wav, 8000 * 4);
    le16(wav, 4);
    le16(wav, 32);
    wav.append("data");
    le32(wav, dataBytes);
    for (float sample : samples) {
        uint32_t bits = 0;
        // Copies the float's bit pattern so it is written unchanged.
        std::memcpy(&bits, &sample, 4);
        le32(wav, bits);
    }
    return folder.write(QStringLiteral("foreign.wav"), wav);
}

// The tool gives the module's numbers for a recording read through the same reader, across
// the gap between its runs, in CSV and JSON alike.
TEST(SpectrumCommand, GivesTheModulesSpectrumOfARecording)
{
    test::TempFolder folder;
    const QString recording = WriteRecording(folder);
    const QString csvPath = folder.path(QStringLiteral("out.csv"));
    const CliRun run =
        runSpectrum({recording, "--segment", "4096", "--overlap", "67", "--window", "bh7",
                     "--average", "linear:10", "--units", "dbv_rthz", "--csv", csvPath, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // These settings repeat the command-line options so the averager here works the same way the
    // tool does.
    WelchSettings settings;
    settings.segmentLength = 4096;
    settings.overlapPercent = 67;
    settings.window = SpectralWindow::BlackmanHarris7;
    ASSERT_TRUE(ParseAveraging("linear:10", settings.averaging));
    WelchAverager averager;
    std::string error;
    ASSERT_TRUE(averager.setSettings(settings, error));
    // The recording is read through the same input reader the tool uses.
    const auto source = OpenInputFile(recording, InputWindow{}, kForeignFullScaleVolts, error);
    ASSERT_TRUE(source) << error;
    ASSERT_TRUE(source->deliver(averager, error)) << error;
    AveragedSpectrum spectrum;
    averager.result(spectrum);
    // 40000 samples a run hold 28 segments at a step of 1365 (two thirds overlap): none spans
    // the gap, and the last 10 are averaged.
    EXPECT_EQ(spectrum.averages, 10);
    // The export info must match the tool's for the CSV, header included, to be identical.
    SpectrumExportInfo info;
    info.input = recording.toStdString();
    info.settings = settings;
    info.unit = SpectrumUnit::DbvPerRootHz;
    // The CSV file must match byte for byte.
    EXPECT_EQ(folder.read(QStringLiteral("out.csv")).toStdString(), SpectrumCsv(info, spectrum));

    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(json.value("schema_version").toInt(), 1);
    EXPECT_EQ(json.value("averages").toInt(), 10);
    EXPECT_DOUBLE_EQ(json.value("sample_rate_hz").toDouble(), 31250.0);
    std::vector<double> values;
    SpectrumValues(spectrum, SpectrumUnit::DbvPerRootHz, values);
    const QJsonArray array = json.value("values").toArray();
    // A 4096-sample segment gives 4096 / 2 + 1 = 2049 bins.
    ASSERT_EQ(array.size(), 2049);
    for (int k = 0; k < array.size(); ++k)
        ASSERT_EQ(array[k].toDouble(), values[static_cast<size_t>(k)]) << k;
}

TEST(SpectrumCommand, BadInputGetsAClearMessage)
{
    test::TempFolder folder;
    std::vector<float> samples(3000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * std::sin(0.1f * static_cast<float>(i));
    // A single NaN in the middle of the file.
    samples[1500] = std::nanf("");
    const QString wav = WriteFloatWav(folder, samples);

    // NaN in a foreign float file: the segments holding it are left out, and the tool says so.
    const CliRun nan = runSpectrum({wav, "--segment", "256", "--units", "dbv"});
    EXPECT_EQ(nan.exitCode, 0) << nan.err.toStdString();
    // The run still succeeds, but it reports on stderr how many samples were not numbers.
    EXPECT_TRUE(nan.err.contains(QStringLiteral("1 samples are not numbers")))
        << nan.err.toStdString();
    EXPECT_FALSE(nan.out.contains(QStringLiteral("nan")));

    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{wav, "--segment", "4096"}, 1, "fewer than one segment of 4096"},
        {{folder.path("missing.wav")}, 1, "missing.wav"},
        {{wav, "--segment", "1000"}, 2, "power of two"},
        {{wav, "--overlap", "60"}, 2, "0, 50, 67 or 75"},
        {{wav, "--average", "linear:0"}, 2, "--average takes"},
        {{wav, "--units", "db"}, 2, "--units takes"},
        {{}, 2, "needs a data file"},
    };
    for (const Case& c : cases) {
        const CliRun run = runSpectrum(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // No failure may print anything on stdout.
        EXPECT_TRUE(run.out.isEmpty());
    }

    // A zero signal reads the decibel floor, not minus infinity.
    const QString zeros = WriteFloatWav(folder, std::vector<float>(1024, 0.0f));
    const CliRun zero = runSpectrum({zeros, "--segment", "256", "--units", "dbfs", "--json"});
    EXPECT_EQ(zero.exitCode, 0);
    const QJsonArray values =
        QJsonDocument::fromJson(zero.out.toUtf8()).object().value("values").toArray();
    // A 256-sample segment gives 256 / 2 + 1 = 129 bins.
    ASSERT_EQ(values.size(), 129);
    for (const QJsonValue& value : values)
        EXPECT_EQ(value.toDouble(), kDecibelFloor);
}

} // namespace
} // namespace korvex
