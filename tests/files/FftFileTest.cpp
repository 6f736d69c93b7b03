// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MeasureState.h"
#include "core/TextFunctions.h"
#include "files/TmyFile.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QList>

#include <gtest/gtest.h>

namespace korvex {
namespace {

// The saved file's first line is this text; AnExistingFileIsReplacedOnlyAfterYes checks for
// "DataFile:Korvex_FFT\r\n" at the start.
const QString kIdentity = QStringLiteral("DataFile:Korvex_FFT");
// 30.517578125 is 31250/2^10, so it is exact in a float. The deltaF line can therefore show it in
// full, and k times kStep is exact in double.
constexpr float kStep = 30.517578125f; // 31250 samples per second, 1024 samples

class FftFile : public ::testing::Test
{
protected:
    // Each test starts with 1024 samples saved to spectrum.FFT in its own temporary folder. That
    // is a 511-line spectrum unless the test calls setSpectrum again.
    FftFile()
    {
        autoSave = {0, folder.path("spectrum.FFT"), QStringLiteral("2026/12/12 9:05:01")};
        setSpectrum(1024);
    }

    void setSpectrum(int32_t count)
    {
        TMeasureData& data = state.data;
        data.ad_dnum = count;
        data.deltaF = kStep;
        for (int32_t k = 0; k < count / 2; ++k)
            data.spectrum[k] = 1.0f / static_cast<float>(k + 1);
        data.spectrum[0] = 99.0f; // the DC line is not written
        // A zero value is written as "0".
        data.spectrum[1] = 0.0f;
        // This value checks the full float text, "3.19999999192078E-5".
        data.spectrum[2] = 3.2E-5f;
    }

    // A fresh TmyFile is used on every call. The result is false when the input is refused or the
    // write fails.
    bool save() { return TmyFile().SaveFFTFile(kIdentity, unit, state.data, settings, autoSave); }

    // Only the final CR LF is chopped, so splitting at LF leaves no empty last entry. Every line
    // except "END:" keeps its trailing CR.
    QList<QByteArray> savedLines()
    {
        EXPECT_TRUE(save());
        QByteArray bytes = folder.read("spectrum.FFT");
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        bytes.chop(2);
        return bytes.split('\n');
    }

    test::TempFolder folder;
    test::RecordingPrompt prompt;
    TMeasureState state;
    AdUnitSettings unit;
    AnalysisSettings settings;
    AutoSaveSettings autoSave;
};

// The FFT file is the settings file's bytes followed by the spectrum block.
TEST_F(FftFile, HasTheSettingsHeadAndOneLinePerSpectrumLine)
{
    ASSERT_TRUE(
        TmyFile().SaveSettingsFile(folder.path("head.prf"), kIdentity, unit, autoSave, settings));
    const QByteArray head = folder.read("head.prf");
    ASSERT_TRUE(save());
    const QByteArray bytes = folder.read("spectrum.FFT");
    ASSERT_TRUE(bytes.startsWith(head));
    EXPECT_TRUE(bytes.mid(head.size())
                    .startsWith("FFT:\r\n"
                                "fftnum:511\r\n"
                                "deltaF:30.517578125\r\n"
                                "30.518Hz, 0\r\n"
                                "61.035Hz, 3.19999999192078E-5\r\n"
                                "91.553Hz, 0.25\r\n"))
        << bytes.mid(head.size(), 120).constData();
    EXPECT_TRUE(bytes.endsWith("\r\n15594.482Hz, 0.001953125\r\nEND:\r\n"));
    // There are 31 head lines, then FFT:, fftnum, deltaF and END:, then one line per spectrum
    // line.
    EXPECT_EQ(bytes.count("\r\n"), 35 + 511);
    // No bare LF may appear; every line ends in CR LF.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
}

TEST_F(FftFile, NarrowLinesGetTheDecimalsThatKeepThemApart)
{
    // 1.25 samples per second over 8192 samples: 0.000153 Hz apart. Three decimals wrote each
    // frequency up to seven times.
    setSpectrum(8192);
    // The step is about 0.000153 Hz. Five decimals keep the lines apart: 4095 times the step is
    // 0.62484..., written as "0.62485".
    state.data.deltaF = 1.25f / 8192.0f;
    const QList<QByteArray> lines = savedLines();
    QList<QByteArray> frequencies;
    for (const QByteArray& line : lines) {
        if (line.contains("Hz, "))
            frequencies << line.left(line.indexOf("Hz, "));
    }
    // 8192 samples give 8192/2 - 1 = 4095 lines.
    ASSERT_EQ(frequencies.size(), 4095);
    EXPECT_EQ(frequencies.front(), QByteArray("0.00015"));
    EXPECT_EQ(frequencies.back(), QByteArray("0.62485"));
    for (qsizetype i = 1; i < frequencies.size(); ++i)
        ASSERT_NE(frequencies[i], frequencies[i - 1]) << i;
}

TEST_F(FftFile, FrequenciesAreTheExactProductRoundedLikeThePicture)
{
    const QList<QByteArray> lines = savedLines();
    ASSERT_EQ(lines.size(), 35 + 511);
    for (int k = 1; k <= 511; ++k) {
        // Index 33 is the deltaF line, so the k-th spectrum line sits at 33 + k.
        const QByteArray& line = lines[33 + k];
        const QByteArray frequency = line.left(line.indexOf("Hz, "));
        ASSERT_EQ(QString::fromLatin1(frequency),
                  FormatPicture(static_cast<double>(k) * static_cast<double>(kStep), 3))
            << k;
    }
    EXPECT_TRUE(lines[33 + 32].startsWith("976.563Hz, ")); // 976.5625: a tie, rounded up
}

TEST_F(FftFile, TheLargestSpectrumHas131071Lines)
{
    setSpectrum(kMaxDataCount);
    const QList<QByteArray> lines = savedLines();
    ASSERT_EQ(lines.size(), 35 + 131071);
    // Index 32 follows the 31 head lines and FFT:. The CR stays because only the file's last line
    // end was chopped.
    EXPECT_EQ(lines[32], "fftnum:131071\r");
    EXPECT_EQ(lines.last(), "END:");
}

TEST_F(FftFile, AnExistingFileIsReplacedOnlyAfterYes)
{
    const QByteArray old("old spectrum\r\n");
    folder.write("spectrum.FFT", old);
    // Answering no still counts as a successful save, but the old bytes stay. Exactly one question
    // is asked, and it names the file.
    prompt.answerYes(false);
    EXPECT_TRUE(save());
    EXPECT_EQ(folder.read("spectrum.FFT"), old);
    ASSERT_EQ(prompt.texts(), QStringList{QStringLiteral("ファイル：") + autoSave.DataFileName +
                                          QStringLiteral("があります。\n上書きしますか")});

    prompt.answerYes(true);
    EXPECT_TRUE(save());
    EXPECT_TRUE(folder.read("spectrum.FFT").startsWith("DataFile:Korvex_FFT\r\n"));
}

TEST_F(FftFile, AFailedWriteAnswersFalseAndKeepsTheOldFile)
{
    const QByteArray old("old spectrum\r\n");
    folder.write("spectrum.FFT", old);
    prompt.answerYes(true);
    {
        // The FFT file is larger than 4096 bytes, so the write fails. After the limit is lifted,
        // the old file is unchanged and no temporary file is left beside it.
        test::FileSizeLimit diskFull(4096);
        EXPECT_FALSE(save());
    }
    EXPECT_EQ(folder.read("spectrum.FFT"), old);
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files), QStringList{"spectrum.FFT"});
}

TEST_F(FftFile, RefusesWhatCannotBeWrittenWithoutAsking)
{
    // Zero samples, a null spectrum and an empty file name are each refused before any question is
    // asked and before any file is made.
    state.data.ad_dnum = 0;
    EXPECT_FALSE(save());
    state.data.ad_dnum = 1024;
    float* const spectrum = state.data.spectrum;
    state.data.spectrum = nullptr;
    EXPECT_FALSE(save());
    state.data.spectrum = spectrum;
    autoSave.DataFileName.clear();
    EXPECT_FALSE(save());
    EXPECT_TRUE(prompt.shown().empty());
    EXPECT_TRUE(QDir(folder.root()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace korvex
