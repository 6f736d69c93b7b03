// SPDX-License-Identifier: GPL-3.0-or-later
#include "CollectingConsumer.h"
#include "support/TempFolder.h"

#include "core/MeasureData.h"
#include "recording/CodeArraySource.h"
#include "recording/ExactRate.h"
#include "recording/InputFiles.h"
#include "recording/RecordingFileWriter.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <vector>

namespace korvex {
namespace {

RecordingMetadata metadataAt(int32_t spsSel, bool sinc3)
{
    RecordingMetadata m;
    m.sampleRateHz = ExactSampleRate(spsSel, sinc3);
    m.spsSel = spsSel;
    m.sinc3 = sinc3;
    m.channel = 1;
    m.voltsPerCode = kConverterVoltsPerCode;
    m.startDateTime = "2026-12-13T06:25:00+00:00";
    m.program = "Korvex test";
    return m;
}

// Codes that cover both ends of the converter's range, mid-scale and a ramp between.
std::vector<int32_t> testCodes(int64_t count)
{
    // Masking with kMaxCode keeps each product inside the converter's code range.
    std::vector<int32_t> codes(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        codes[static_cast<size_t>(i)] = static_cast<int32_t>((i * 40503) & kMaxCode);
    // The first three codes are overwritten so that the bottom, the top and mid-scale are always
    // present.
    codes[0] = 0;
    codes[1] = kMaxCode;
    codes[2] = kMidScaleCode;
    return codes;
}

// A failed ASSERT here returns only from this helper; the calling test carries on.
void writeRecording(const QString& path, const std::vector<int32_t>& codes,
                    const RecordingMetadata& metadata)
{
    RecordingFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, metadata, error)) << error;
    ASSERT_TRUE(writer.write(codes.data(), static_cast<int32_t>(codes.size()), error)) << error;
    ASSERT_TRUE(writer.close(error)) << error;
}

// A file another program wrote: 16-bit or float samples at a whole rate, no metadata.
void writeForeign(const QString& path, int format, const std::vector<double>& samples)
{
    SF_INFO header{};
    header.samplerate = 48000;
    header.channels = 2;
    header.format = format;
    // The 48 kHz rate and the two channels are chosen so that nothing about this file matches a
    // recording.
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &header);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<double> frames;
    for (double sample : samples) {
        frames.push_back(sample);
        frames.push_back(-0.75); // the second channel is not read
    }
    // The count is in frames, one value per channel. libsndfile maps doubles in [-1, 1] onto the
    // full scale of the 16-bit format.
    sf_writef_double(file, frames.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

// EXPECT rather than ASSERT lets the helper return a null source; callers then stop on their own
// ASSERT_TRUE.
std::unique_ptr<InputFileSource> openOrFail(const QString& path, InputWindow window = {},
                                            double fullScale = kForeignFullScaleVolts)
{
    std::string error;
    auto source = OpenInputFile(path, window, fullScale, error);
    EXPECT_TRUE(source) << error;
    return source;
}

TEST(InputFilesTest, RecordingsGiveBackEveryCodeWithTheExactRateAndRunBreaks)
{
    const test::TempFolder folder;
    // One thousand samples past two whole runs make three runs, so the file must record two
    // breaks.
    const int64_t count = 2 * kRunSamples + 1000;
    const std::vector<int32_t> codes = testCodes(count);
    for (const char* name : {"r.flac", "r.wav"}) {
        const QString path = folder.path(QString::fromLatin1(name));
        writeRecording(path, codes, metadataAt(4, false));
        const auto source = openOrFail(path);
        ASSERT_TRUE(source);
        EXPECT_TRUE(source->info().korvexRecording) << name;
        EXPECT_EQ(source->info().headerRate, 17) << name;
        EXPECT_EQ(source->sampleCount(), count);
        CollectingConsumer consumer;
        std::string error;
        ASSERT_TRUE(source->deliver(consumer, error)) << error;
        EXPECT_EQ(consumer.codes, codes) << name;
        // Code 0 gives -8388608 × 5 / 16777216 = -2.5 V; the top code gives one step below +2.5 V,
        // and mid-scale gives 0.
        EXPECT_EQ(consumer.volts[0], -2.5);
        EXPECT_EQ(consumer.volts[1], 2.5 - kConverterVoltsPerCode);
        EXPECT_EQ(consumer.volts[2], 0.0);
        // The period is a float literal widened to double, so the expected rate carries float
        // rounding; EXPECT_EQ demands bit-for-bit equality.
        EXPECT_EQ(consumer.format.sampleRateHz, 1000.0 / static_cast<double>(60.13229f));
        EXPECT_EQ(consumer.format.spsSel, 4);
        EXPECT_EQ(consumer.format.channel, 1);
        EXPECT_TRUE(consumer.format.converterCodes);
        EXPECT_EQ(consumer.breaks, (std::vector<int64_t>{kRunSamples, 2 * kRunSamples}));
        EXPECT_TRUE(consumer.indicesInOrder);
        EXPECT_EQ(consumer.begins, 1);
        EXPECT_EQ(consumer.ends, 1);
    }
}

TEST(InputFilesTest, AWindowDeliversItsSamplesCountedFromItsStart)
{
    const test::TempFolder folder;
    const std::vector<int32_t> codes = testCodes(kRunSamples + 5000);
    const QString path = folder.path(QStringLiteral("w.flac"));
    writeRecording(path, codes, metadataAt(16, false));
    const int64_t first = kRunSamples - 100;
    // The window starts 100 samples before the first run boundary and spans 300, so it crosses
    // that boundary.
    const auto source = openOrFail(path, InputWindow{first, 300});
    ASSERT_TRUE(source);
    CollectingConsumer consumer;
    std::string error;
    ASSERT_TRUE(source->deliver(consumer, error)) << error;
    EXPECT_EQ(consumer.codes,
              std::vector<int32_t>(codes.begin() + first, codes.begin() + first + 300));
    // Break indices count from the window's start, so the boundary at kRunSamples appears as 100.
    EXPECT_EQ(consumer.breaks, std::vector<int64_t>{100});
    // A second delivery reads the same window again.
    ASSERT_TRUE(source->deliver(consumer, error)) << error;
    // begin clears the collected vectors, so a second delivery leaves 300 codes, not 600.
    EXPECT_EQ(consumer.codes.size(), 300u);
    EXPECT_EQ(consumer.codes.front(), codes[static_cast<size_t>(first)]);
}

TEST(InputFilesTest, WindowsOutsideTheFileAreRefused)
{
    const test::TempFolder folder;
    const QString path = folder.path(QStringLiteral("s.wav"));
    writeRecording(path, testCodes(1000), metadataAt(16, false));
    for (const InputWindow window :
         {InputWindow{1000, -1}, InputWindow{-1, 10}, InputWindow{990, 11}, InputWindow{0, 0}}) {
        std::string error;
        EXPECT_FALSE(OpenInputFile(path, window, 1.0, error))
            << window.firstSample << " " << window.count;
        EXPECT_NE(error.find("1000 samples"), std::string::npos) << error;
    }
    // The conversion gives 10 s × 31250 Hz = 312500, and a negative time maps to -1.
    EXPECT_EQ(SampleAtSeconds(10.0, 31250.0), 312500);
    EXPECT_EQ(SampleAtSeconds(-1.0, 31250.0), -1);
}

TEST(InputFilesTest, ForeignFilesAreScaledByTheFullScaleGiven)
{
    const test::TempFolder folder;
    // Every value is an exact binary fraction that 16-bit PCM holds without rounding, so the volts
    // and codes can be compared exactly.
    const std::vector<double> samples = {0.0, 0.5, -0.25, -0.0625, 0.125};
    for (int format : {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                       SF_FORMAT_FLAC | SF_FORMAT_PCM_16}) {
        const QString path =
            folder.path((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC ? QStringLiteral("f.flac")
                                                                        : QStringLiteral("f.wav"));
        writeForeign(path, format, samples);
        const auto source = openOrFail(path, {}, 2.0);
        ASSERT_TRUE(source);
        EXPECT_FALSE(source->info().korvexRecording);
        CollectingConsumer consumer;
        std::string error;
        ASSERT_TRUE(source->deliver(consumer, error)) << error;
        EXPECT_EQ(consumer.format.sampleRateHz, 48000.0);
        EXPECT_FALSE(consumer.format.converterCodes);
        // With a full scale of 2.0, 0.5 becomes 1.0 V. At 2 / 8388608 volts per code that is
        // 4194304 codes above mid-scale.
        EXPECT_EQ(consumer.format.voltsPerCode, 2.0 / 8388608.0);
        EXPECT_EQ(consumer.volts, (std::vector<double>{0.0, 1.0, -0.5, -0.125, 0.25}));
        EXPECT_EQ(
            consumer.codes,
            (std::vector<int32_t>{kMidScaleCode, kMidScaleCode + 4194304, kMidScaleCode - 2097152,
                                  kMidScaleCode - 524288, kMidScaleCode + 1048576}));
    }
}

TEST(InputFilesTest, TruncatedAndDamagedFilesAreRefusedWithAReason)
{
    const test::TempFolder folder;
    const std::vector<int32_t> codes = testCodes(100000);
    for (const char* name : {"t.wav", "t.flac"}) {
        const QString path = folder.path(QString::fromLatin1(name));
        writeRecording(path, codes, metadataAt(16, false));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Halving the file cuts off its later samples. Opening may still succeed, in which case
        // delivery must fail instead; either way an error text is required.
        file.resize(file.size() / 2);
        file.close();
        std::string error;
        auto source = OpenInputFile(path, {}, 1.0, error);
        if (source) {
            CollectingConsumer consumer;
            EXPECT_FALSE(source->deliver(consumer, error)) << name;
            // end is still called on the consumer when delivery fails.
            EXPECT_EQ(consumer.ends, 1);
        }
        EXPECT_FALSE(error.empty()) << name;
    }
    // These are 5000 'x' bytes with a .flac name, and the refusal must name both accepted formats.
    const QString garbage = folder.write(QStringLiteral("g.flac"), QByteArray(5000, 'x'));
    std::string error;
    EXPECT_FALSE(OpenInputFile(garbage, {}, 1.0, error));
    EXPECT_NE(error.find("FLAC or WAV"), std::string::npos) << error;
}

TEST(InputFilesTest, ADataSetIsDeliveredWithDoubleVolts)
{
    std::vector<int32_t> codes = testCodes(20000);
    TMeasureData set;
    set.spsSel = 10;
    set.sinc3 = true;
    set.codes = codes.data();
    set.ad_dnum = 20000;
    const auto source = MakeDataSetSource(set, 1);
    EXPECT_EQ(source->sampleCount(), 20000);
    CollectingConsumer consumer;
    std::string error;
    ASSERT_TRUE(source->deliver(consumer, error));
    EXPECT_EQ(consumer.codes, codes);
    for (size_t i = 0; i < codes.size(); ++i)
        ASSERT_EQ(consumer.volts[i], (codes[i] - 8388608.0) * 5.0 / 16777216.0) << i;
    EXPECT_EQ(consumer.format.sampleRateHz, 1000.0 / static_cast<double>(1.9841269f));
    EXPECT_TRUE(consumer.format.sinc3);
    EXPECT_EQ(consumer.format.channel, 1);
    EXPECT_TRUE(consumer.breaks.empty());
    EXPECT_TRUE(consumer.indicesInOrder);
}

} // namespace
} // namespace korvex
