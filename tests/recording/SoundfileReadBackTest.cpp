// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempFolder.h"

#include "core/MeasureData.h"
#include "recording/ExactRate.h"
#include "recording/RecordingFileWriter.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace korvex {
namespace {

// The README tells Python users how to read a recording with soundfile alone; the script that
// follows it must get back every code Korvex wrote, in both containers.
TEST(SoundfileReadBackTest, PythonSoundfileReadsTheCodesBackExactly)
{
    // Three hundred thousand codes give both containers a long run, and the script must report
    // exactly this count.
    const test::TempFolder folder;
    std::vector<int32_t> codes(300000);
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = static_cast<int32_t>((i * 7919u + (i >> 3)) & 0xFFFFFFu);
    codes[0] = 0;
    // Both ends of the code range are placed at the very start, so they are written and must come
    // back unchanged.
    codes[1] = kMaxCode;
    RecordingMetadata metadata;
    // The rate and spsSel both come from selector 10. The rate text the script prints is checked
    // against the expected value below.
    metadata.sampleRateHz = ExactSampleRate(10, false);
    metadata.spsSel = 10;
    metadata.voltsPerCode = kConverterVoltsPerCode;
    metadata.startDateTime = "2026-12-13T06:25:00+00:00";
    metadata.program = "Korvex test";

    // The same codes go through the FLAC and the WAV writer in turn. Both passes send the script's
    // output to the same raw path.
    for (const char* name : {"p.flac", "p.wav"}) {
        const QString path = folder.path(QString::fromLatin1(name));
        {
            // The writer sits in its own scope and is closed explicitly, so the file is complete
            // before Python reads it.
            RecordingFileWriter writer;
            std::string error;
            ASSERT_TRUE(writer.open(path, metadata, error)) << error;
            ASSERT_TRUE(writer.write(codes.data(), static_cast<int32_t>(codes.size()), error));
            ASSERT_TRUE(writer.close(error)) << error;
        }
        const QString out = folder.path(QStringLiteral("codes.raw"));
        QProcess python;
        python.start(QStringLiteral(KORVEX_PYTHON3),
                     {QStringLiteral(KORVEX_SOURCE_DIR "/scripts/read-recording.py"), path, out});
        // The process gets a two-minute limit. A timeout fails the test before the exit code is
        // read.
        ASSERT_TRUE(python.waitForFinished(120000));
        const QString printed = QString::fromUtf8(python.readAllStandardOutput());
        // The script's stderr is attached to the failure message so a Python error can be seen.
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("samples=300000 sample_rate_hz=503.79999700")))
            << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("volts=-2.500000000 2.499999702 ")))
            << printed.toStdString();
        QFile raw(out);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // The raw file must hold exactly four bytes per code. It is copied into int32 values in
        // this machine's byte order.
        ASSERT_EQ(bytes.size(), static_cast<qsizetype>(codes.size() * sizeof(int32_t)));
        std::vector<int32_t> read(codes.size());
        std::memcpy(read.data(), bytes.constData(), static_cast<size_t>(bytes.size()));
        EXPECT_EQ(read, codes) << name;
    }
}

} // namespace
} // namespace korvex
