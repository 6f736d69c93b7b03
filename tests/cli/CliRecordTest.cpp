// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliProcess.h"
#include "support/TempFolder.h"

#include "recording/InputFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <vector>

namespace korvex {
namespace {

using CliOutcome = test::CliRun;

CliOutcome cli(const QStringList& arguments)
{
    return test::RunKorvexCli(arguments);
}

// Records 600000 samples of the emulated unit's ramp to FLAC and checks the JSON summary. It then
// analyses a window of the file given by --from and --count, and checks that a window running past
// the end is refused.
TEST(CliRecordTest, RecordsTheRampAndAnalysesAWindowOfTheFile)
{
    const test::TempFolder folder;
    const QString file = folder.path(QStringLiteral("r.flac"));
    const CliOutcome record =
        cli({QStringLiteral("record"), QStringLiteral("--emulated-unit=ramp"),
             QStringLiteral("--fast"), QStringLiteral("--samples"), QStringLiteral("600000"),
             QStringLiteral("--out"), file, QStringLiteral("--json")});
    ASSERT_EQ(record.exitCode, 0) << record.err.toStdString();
    const QJsonObject summary = QJsonDocument::fromJson(record.out.toUtf8()).object();
    EXPECT_EQ(summary[QStringLiteral("samples")].toDouble(), 600000.0);
    EXPECT_EQ(summary[QStringLiteral("samples_written")].toDouble(), 600000.0);
    // 600000 samples need three runs of at most 262144 samples: two full runs and one of 75712.
    EXPECT_EQ(summary[QStringLiteral("runs")].toDouble(), 3.0);
    EXPECT_EQ(summary[QStringLiteral("ramp_breaks_inside_runs")].toDouble(), 0.0);
    // Without real time the ramp cannot tell what a restart lost.
    EXPECT_TRUE(summary[QStringLiteral("restart_samples_lost")].isNull());
    EXPECT_EQ(summary[QStringLiteral("clipped_records")].toDouble(), 0.0);
    EXPECT_EQ(summary[QStringLiteral("end")].toString(), QStringLiteral("completed"));
    // The rate is 1000 divided by the float 0.032f widened to double, which is not exactly 31250.
    EXPECT_DOUBLE_EQ(summary[QStringLiteral("sps")].toDouble(),
                     1000.0 / static_cast<double>(0.032f));
    EXPECT_EQ(summary[QStringLiteral("file")].toString(), file);

    const CliOutcome analyse =
        cli({QStringLiteral("analyse"), file, QStringLiteral("--from"), QStringLiteral("10"),
             QStringLiteral("--count"), QStringLiteral("65536"), QStringLiteral("--metrics"),
             QStringLiteral("--json")});
    ASSERT_EQ(analyse.exitCode, 0) << analyse.err.toStdString();
    EXPECT_TRUE(analyse.out.contains(QStringLiteral("\"metrics\"")) ||
                analyse.out.contains(QStringLiteral("metrics")))
        << analyse.out.toStdString();

    // At about 31250 sps the file lasts 19.2 s. A window of 65536 starting at 19 s would end near
    // sample 659286, past the 600000 held. The window at 10 s ends near 378036 and fits.
    const CliOutcome outside =
        cli({QStringLiteral("analyse"), file, QStringLiteral("--from"), QStringLiteral("19"),
             QStringLiteral("--count"), QStringLiteral("65536")});
    EXPECT_EQ(outside.exitCode, 1);
    EXPECT_TRUE(outside.err.contains(QStringLiteral("does not fit"))) << outside.err.toStdString();
}

// Each argument list must be refused as a usage error, with exit 2 and a message on standard
// error.
TEST(CliRecordTest, ArgumentsThatCannotFormARecordingAreRefused)
{
    const QString out = QStringLiteral("--out=x.flac");
    const QStringList cases[] = {
        {QStringLiteral("record"), QStringLiteral("--emulated-unit"), out},
        {QStringLiteral("record"), QStringLiteral("--emulated-unit"),
         QStringLiteral("--samples=10"), QStringLiteral("--duration=1"), out},
        {QStringLiteral("record"), QStringLiteral("--emulated-unit"),
         QStringLiteral("--samples=10"), QStringLiteral("--out=x.DTA")},
        {QStringLiteral("record"), QStringLiteral("--emulated-unit"), QStringLiteral("--samples=0"),
         out},
        {QStringLiteral("record"), QStringLiteral("--fast"), QStringLiteral("--samples=10"), out},
        {QStringLiteral("record"), QStringLiteral("--emulated-unit"),
         QStringLiteral("--samples=10"), QStringLiteral("--out=記録\u00e9.flac")},
        {QStringLiteral("analyse"), QStringLiteral("x.DTA"), QStringLiteral("--from=1")},
        {QStringLiteral("analyse"), QStringLiteral("x.flac"), QStringLiteral("--count=1000")},
        {QStringLiteral("analyse"), QStringLiteral("x.wav"), QStringLiteral("--full-scale=0")},
    };
    for (const QStringList& arguments : cases) {
        const CliOutcome run = cli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
}

TEST(CliRecordTest, AForeignFileIsAnalysedWithTheFullScaleGiven)
{
    const test::TempFolder folder;
    const QString wav = folder.path(QStringLiteral("tone.wav"));
    // A 16-bit file of another program: a 1 kHz tone of half full scale at 48 kHz, 1000 Hz
    // on a line of its own with 32768 samples (48000 / 32768 Hz per line does not divide
    // 1000, so the peak is read near it).
    SF_INFO header{};
    header.samplerate = 48000;
    header.channels = 1;
    header.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // QFile::encodeName gives the file name in the local 8-bit encoding that sf_open takes.
    SNDFILE* out = sf_open(QFile::encodeName(wav).constData(), SFM_WRITE, &header);
    ASSERT_NE(out, nullptr);
    std::vector<double> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5 * std::sin(2.0 * M_PI * 1000.0 * static_cast<double>(i) / 48000.0);
    sf_writef_double(out, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(out);

    std::vector<double> peaks;
    // The same file is analysed at a full scale of 1 and of 4, so that the scale's effect on the
    // volts can be compared.
    for (const char* scale : {"1", "4"}) {
        const CliOutcome run =
            cli({QStringLiteral("analyse"), wav, QStringLiteral("--count"), QStringLiteral("32768"),
                 QStringLiteral("--full-scale"), QString::fromLatin1(scale),
                 QStringLiteral("--metrics"), QStringLiteral("--json")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
        const QJsonObject readouts = result[QStringLiteral("readouts")].toObject();
        const QJsonObject metrics = result[QStringLiteral("metrics")].toObject();
        // The tolerance is one line width, 48000 / 32768, or about 1.46 Hz.
        EXPECT_NEAR(readouts[QStringLiteral("peak_hz")].toDouble(), 1000.0, 48000.0 / 32768.0);
        // The line width is the data set's single-precision step, written with a float's
        // shortest digits.
        EXPECT_EQ(static_cast<float>(readouts[QStringLiteral("line_width_hz")].toDouble()),
                  static_cast<float>(48000.0 / 32768.0));
        EXPECT_DOUBLE_EQ(metrics[QStringLiteral("sample_rate_hz")].toDouble(), 48000.0);
        peaks.push_back(metrics[QStringLiteral("fundamental_vrms")].toDouble());
    }
    // 0.5 of full scale is 0.354 Vrms at 1 V and four times that at 4 V.
    EXPECT_NEAR(peaks[0], 0.5 / std::sqrt(2.0), 0.01);
    // A ratio of 4 within 1e-3 shows that the full scale multiplies the volts linearly.
    EXPECT_NEAR(peaks[1] / peaks[0], 4.0, 1e-3);
}

// A recording killed in the middle leaves a file that opens and reads to its end: a WAV file
// announces what was written up to its last header update, a FLAC file is read up to its last
// whole frame.
TEST(CliRecordTest, ARecordingKilledInTheMiddleLeavesAReadableFile)
{
    // Each format is killed mid-recording and must then open, report a positive sample count and
    // deliver exactly that many samples.
    const test::TempFolder folder;
    for (const char* name : {"k.wav", "k.flac"}) {
        const QString file = folder.path(QString::fromLatin1(name));
        QProcess record;
        record.start(QStringLiteral(KORVEX_CLI),
                     {QStringLiteral("record"), QStringLiteral("--emulated-unit"),
                      QStringLiteral("--fast"), QStringLiteral("--samples=1000000000"),
                      QStringLiteral("--out"), file});
        ASSERT_TRUE(record.waitForStarted());
        // Past two header updates of a WAV file, a second apart, whatever the machine's pace.
        QElapsedTimer since;
        since.start();
        // Both limits must pass: 2,000,000 bytes and 2.5 s. The size alone could be reached before
        // a second header update, and the time alone could pass with too little written.
        while (QFileInfo(file).size() < 2'000'000 || since.elapsed() < 2500) {
            // A recording that has already ended would leave a finished file, and the test would
            // no longer exercise a kill.
            ASSERT_EQ(record.state(), QProcess::Running);
            QThread::msleep(50);
        }
        // QProcess::kill sends SIGKILL on Unix, so the tool gets no chance to finish the file.
        record.kill();
        record.waitForFinished();

        std::string error;
        // The file is opened with a full scale of 1.0, since only the count of samples is checked.
        const auto source = OpenInputFile(file, {}, 1.0, error);
        ASSERT_TRUE(source) << name << ": " << error;
        EXPECT_GT(source->sampleCount(), 0) << name;
        // The consumer only adds up the samples of each delivered block.
        struct Count : SampleConsumer
        {
            void begin(const SampleStreamFormat&) override {}
            void consume(const SampleBlock& block) override { samples += block.count; }
            int64_t samples = 0;
        } count;
        EXPECT_TRUE(source->deliver(count, error)) << name << ": " << error;
        // The count announced by the file must equal what can actually be read, with no more and
        // no fewer samples.
        EXPECT_EQ(count.samples, source->sampleCount()) << name;
    }
}

} // namespace
} // namespace korvex
