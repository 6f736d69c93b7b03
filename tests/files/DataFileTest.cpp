// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MeasureState.h"
#include "files/TmyFile.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace korvex {
namespace {

// Tests the data file round trip through TmyFile. The fixture builds a measurement data set with
// known codes and voltages and saves it with unit, analysis and auto-save settings. It then loads
// the file into the state's reference set and into separate read-back settings. Save tests check
// the byte layout, the overwrite question recorded by RecordingPrompt, and that a refused or
// failed save leaves the folder as it was. Load tests rewrite one substring of a good file, then
// check the exact FileProblem text or that the samples still come back.
const QString kIdentity = QStringLiteral("DataFile:Korvex");
// 30.517578125 is 30 + 265/512, exact in float, so comparing deltaF with == holds after a round
// trip.
constexpr float kStep = 30.517578125f; // 31250 samples per second, 1024 samples

// Volts of a converter code as a measurement computes them: the offset from mid-scale times
// the single-precision factor with bit pattern 0x34A00001 (2.9802325e-7 V per code).
float voltsOf(int32_t code)
{
    constexpr uint32_t kFactorBits = 0x34A00001;
    float factor = 0.0f;
    // The factor is built from its bits, not a decimal literal, so it is exactly the float the
    // measurement uses.
    std::memcpy(&factor, &kFactorBits, sizeof factor);
    // The offset is taken in int before conversion, so the mid-scale code (written as 8388608 in
    // the file) gives exactly 0 V.
    return static_cast<float>(code - kMidScaleCode) * factor;
}

// Fills a data set with `count` samples that sweep the converter's range. The first samples
// are the file examples, the last one is mid-scale (0 V).
void fillDataSet(TMeasureData& data, int32_t count)
{
    data.ad_dnum = count;
    data.deltaF = kStep;
    for (int32_t i = 0; i < count; ++i)
        data.codes[i] = static_cast<int32_t>((12345 + int64_t{i} * 64019) & kMaxCode);
    // These two codes give the first sample lines that IsTheSettingsHeadFollowedByTheSamples
    // expects, 8400000 and 8388863.
    data.codes[0] = 8400000;
    data.codes[1] = 8388863;
    data.codes[count - 1] = kMidScaleCode;
    for (int32_t i = 0; i < count; ++i)
        data.volts[i] = voltsOf(data.codes[i]);
    // These two voltages no longer match their codes, so a reader that recomputed volts from codes
    // would fail ReadsBackTheExactVoltagesOfItsExamples.
    data.volts[2] = std::ldexp(1.0f, -15);
    data.volts[3] = 0.00005f;
}

// Marks a data set with values no file holds, to see that a failed load leaves it alone.
void fillWithMarks(TMeasureData& data, int32_t count)
{
    data.ad_dnum = count;
    data.deltaF = 7.5f;
    // Every slot up to capacity is marked, not just the count, so a load that writes past the
    // count shows up as a changed mark.
    for (int32_t i = 0; i < kSampleCapacity; ++i) {
        data.codes[i] = -i;
        data.volts[i] = -0.25f * static_cast<float>(i);
    }
}

bool sameSamples(const TMeasureData& a, const TMeasureData& b, int32_t count)
{
    // memcmp compares bit patterns, which is stricter than ==: 0.0 and -0.0 differ here.
    return std::memcmp(a.codes, b.codes, sizeof(int32_t) * static_cast<size_t>(count)) == 0 &&
           std::memcmp(a.volts, b.volts, sizeof(float) * static_cast<size_t>(count)) == 0;
}

QByteArray replacedOnce(QByteArray bytes, const char* from, const char* to)
{
    const qsizetype at = bytes.indexOf(from);
    // A `from` text that is missing fails the test visibly, and the bytes are then returned
    // unchanged.
    EXPECT_GE(at, 0) << from;
    return at < 0 ? bytes : bytes.replace(at, qsizetype(std::strlen(from)), to);
}

class DataFile : public ::testing::Test
{
protected:
    DataFile()
    {
        unit = {5, true, 1};
        settings.whichWindowFunc = 3;
        settings.PenColorGraph = 0x123456;
        // The data file name holds non-ASCII characters, so saving and loading go through a UTF-8
        // path.
        autoSave = {1, folder.path("計測.DTA"), QStringLiteral("2026/12/12 9:05:01")};
        fillDataSet(state.data, 1024);
        // The reference set starts with count 0, which AMissingFileFailsToLoad checks is left as
        // it was.
        fillWithMarks(state.ref, 0);
    }

    bool save(const TMeasureData& data)
    {
        return TmyFile().SaveDataFile(kIdentity, unit, data, settings, autoSave);
    }

    // Loads into the reference set and the read* records.
    bool load(const QString& path, FileProblem* problem = nullptr)
    {
        return TmyFile().LoadDataFile(path, kIdentity, state.ref, readSettings, readAutoSave,
                                      readUnit, state.loadScratch(), problem);
    }

    QByteArray savedBytes()
    {
        // No file exists yet in a fresh fixture, so this save raises no overwrite question.
        EXPECT_TRUE(save(state.data));
        return folder.read("計測.DTA");
    }

    test::TempFolder folder;
    test::RecordingPrompt prompt;
    TMeasureState state;
    AdUnitSettings unit;
    AnalysisSettings settings;
    AutoSaveSettings autoSave;
    AdUnitSettings readUnit;
    AnalysisSettings readSettings;
    AutoSaveSettings readAutoSave;
};

TEST_F(DataFile, AFullDataSetComesBackUnchanged)
{
    // kMaxDataCount fills the largest data set, so the whole sample range is written and read
    // back.
    fillDataSet(state.data, kMaxDataCount);
    ASSERT_TRUE(save(state.data));
    ASSERT_TRUE(load(autoSave.DataFileName));
    EXPECT_EQ(state.ref.ad_dnum, kMaxDataCount);
    EXPECT_EQ(state.ref.deltaF, kStep);
    EXPECT_TRUE(sameSamples(state.ref, state.data, kMaxDataCount));
    EXPECT_EQ(readUnit, unit);
    EXPECT_EQ(readSettings, settings);
    EXPECT_EQ(readAutoSave, autoSave);
    // Nothing was on disk before the save, so no question may be asked.
    EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(DataFile, IsTheSettingsHeadFollowedByTheSamples)
{
    const QString headPath = folder.path("head.prf");
    ASSERT_TRUE(TmyFile().SaveSettingsFile(headPath, kIdentity, unit, autoSave, settings));
    const QByteArray head = folder.read("head.prf");
    const QByteArray bytes = savedBytes();

    ASSERT_TRUE(bytes.startsWith(head));
    // The settings head is 31 lines.
    EXPECT_EQ(head.count("\r\n"), 31);
    // The first voltage is (8400000 - 8388608) = 11392 codes times 2.98e-7 V, about 0.0033951;
    // voltages are written with 15 significant digits, and 7.6e-5 is written in E notation.
    EXPECT_TRUE(bytes.mid(head.size())
                    .startsWith("D:\r\n"
                                "ad_dnum:1024\r\n"
                                "deltaF:30.517578125\r\n"
                                "8400000,0.00339508079923689\r\n"
                                "8388863,7.59959293645807E-5\r\n"))
        << bytes.mid(head.size(), 120).constData();
    // 2^-15 V is 3.0517578125E-5 exactly; 0.00005f widens to 4.99999987368938E-5.
    EXPECT_TRUE(bytes.contains(",3.0517578125E-5\r\n"));
    EXPECT_TRUE(bytes.contains(",4.99999987368938E-5\r\n"));
    // The last sample is mid-scale, so its voltage is written as a bare "0".
    EXPECT_TRUE(bytes.endsWith("\r\n8388608,0\r\nEND:\r\n"));
    // 35 lines are the 31-line head plus "D:", "ad_dnum:", "deltaF:" and "END:", and each of the
    // 1024 samples adds one.
    EXPECT_EQ(bytes.count("\r\n"), 35 + 1024);
    // Every newline must belong to a CRLF pair: no bare LF anywhere.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
}

TEST_F(DataFile, ReadsBackTheExactVoltagesOfItsExamples)
{
    ASSERT_TRUE(save(state.data));
    ASSERT_TRUE(load(autoSave.DataFileName));
    EXPECT_EQ(state.ref.volts[2], std::ldexp(1.0f, -15));
    EXPECT_EQ(state.ref.volts[3], 0.00005f);
    EXPECT_EQ(state.ref.codes[0], 8400000);
}

TEST_F(DataFile, AnExistingFileIsReplacedOnlyAfterYes)
{
    const QByteArray old("old contents\r\n");
    folder.write("計測.DTA", old);

    prompt.answerYes(false);
    // A "No" answer still returns true, yet the old bytes stay on disk.
    EXPECT_TRUE(save(state.data)); // declining is not a failure
    EXPECT_EQ(folder.read("計測.DTA"), old);
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].kind, QStringLiteral("yesno"));
    EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("Korvex"));
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("ファイル：") + autoSave.DataFileName +
                                          QStringLiteral("があります。\n上書きしますか"));

    prompt.answerYes(true);
    EXPECT_TRUE(save(state.data));
    EXPECT_TRUE(folder.read("計測.DTA").startsWith("DataFile:Korvex\r\n"));
}

TEST_F(DataFile, AFailedWriteAnswersFalseAndKeepsTheOldFile)
{
    const QByteArray old("old contents\r\n");
    folder.write("計測.DTA", old);
    prompt.answerYes(true);
    {
        // The size limit stops the roughly 1059-line file partway, and it is lifted when the block
        // ends.
        test::FileSizeLimit diskFull(8192);
        EXPECT_FALSE(save(state.data));
    }
    EXPECT_EQ(folder.read("計測.DTA"), old);
    // Only the original file is listed, so a failed save leaves no partial or extra file beside
    // it.
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files), QStringList{"計測.DTA"});
}

TEST_F(DataFile, RefusesWhatCannotBeStoredWithoutAsking)
{
    TMeasureData empty = state.data;
    empty.ad_dnum = 0;
    TMeasureData odd = state.data;
    odd.ad_dnum = 1500;
    TMeasureData noArrays = state.data;
    noArrays.volts = nullptr;
    EXPECT_FALSE(save(empty));
    EXPECT_FALSE(save(odd));
    EXPECT_FALSE(save(noArrays));
    EXPECT_FALSE(TmyFile().SaveDataFile(QString(), unit, state.data, settings, autoSave));
    autoSave.DataFileName.clear();
    EXPECT_FALSE(save(state.data));
    EXPECT_TRUE(prompt.shown().empty());
    EXPECT_TRUE(QDir(folder.root()).entryList(QDir::Files).isEmpty());
}

TEST_F(DataFile, ReadingStopsAfterTheLastSample)
{
    // A valid file followed by gigabytes of zero bytes (a sparse file: no disk is used).
    ASSERT_TRUE(save(state.data));
    QFile file(autoSave.DataFileName);
    // 6 << 30 is 6442450944 bytes, beyond int, hence the 64-bit shift; the load succeeds only if
    // the reader stops at the data's end rather than reading to end of file.
    ASSERT_TRUE(file.resize(file.size() + (qint64{6} << 30)));
    ASSERT_TRUE(load(autoSave.DataFileName));
    EXPECT_TRUE(sameSamples(state.ref, state.data, 1024));
}

TEST_F(DataFile, TheStartTimeOfALoadedFileKeepsItsBytesInTheNextSave)
{
    // The start time is given extra non-ASCII bytes that must come through load and save
    // unchanged, not re-encoded.
    const QByteArray time("2026/12/12 9:05:01\xED\x40\x85\x40");
    QByteArray bytes = savedBytes();
    bytes.replace("StartDateTime:2026/12/12 9:05:01\r\n", "StartDateTime:" + time + "\r\n");
    ASSERT_TRUE(load(folder.write("in.DTA", bytes)));
    // The second save goes to another name, so no overwrite question stands in the way.
    readAutoSave.DataFileName = folder.path("out.DTA");
    ASSERT_TRUE(TmyFile().SaveDataFile(kIdentity, readUnit, state.ref, readSettings, readAutoSave));
    EXPECT_TRUE(folder.read("out.DTA").contains("StartDateTime:" + time + "\r\n"));
}

// A data file may come through a pipe (a shell's <(...), a FIFO): reading stops at the data's
// end even while the writer keeps its end open.
TEST_F(DataFile, AFifoIsReadToTheDataEndWhileItsWriterStaysOpen)
{
    const QByteArray bytes = savedBytes();
    const QString fifo = folder.path("pipe.DTA");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::mutex mutex;
    std::condition_variable changed;
    bool loaded = false;
    bool writerClosed = false;
    std::thread writer([&] {
        // Opening a FIFO for writing blocks until the reader opens it, which the load below does.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        [[maybe_unused]] const ssize_t written = ::write(fd, bytes.constData(), bytes.size());
        std::unique_lock<std::mutex> lock(mutex);
        // The writer holds its end open until the load reports back. The two-minute limit lets a
        // load that waits for end of stream finish, and then writerClosed shows the failure.
        changed.wait_for(lock, std::chrono::minutes(2), [&] { return loaded; });
        ::close(fd);
        writerClosed = true;
    });
    const bool ok = load(fifo);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        EXPECT_FALSE(writerClosed); // the load did not wait for the end of the stream
        // loaded is set under the mutex before notifying, so the writer's wait predicate cannot
        // miss it.
        loaded = true;
    }
    changed.notify_all();
    // The thread is joined before the ASSERT, because an early return with a joinable std::thread
    // would terminate the process.
    writer.join();
    ASSERT_TRUE(ok);
    EXPECT_TRUE(sameSamples(state.ref, state.data, 1024));
}

// What the reader accepts is what the settings file takes back: settings that do not fit
// together refuse the data file as they refuse a settings file.
TEST_F(DataFile, SettingsThatDoNotFitTogetherRefuseTheFile)
{
    const struct
    {
        const char* from;
        const char* to;
        const char* problem;
    } cases[] = {
        {"index_FreqE:16", "index_FreqE:10\r\nindex_FreqS:12",
         "line 32: index_FreqS 12 and index_FreqE 10 give no frequency range (the start must "
         "lie below the end, both within 0..16)"},
        {"index_dB_max:2", "index_dB_max:5\r\nindex_dB_min:10\r\nfAbsoGraph:0",
         "line 33: index_dB_max 5 and index_dB_min 10 give no dB range the graphs can draw "
         "(with fAbsoGraph 0)"},
    };
    const QByteArray good = savedBytes();
    for (const auto& c : cases) {
        FileProblem problem;
        EXPECT_FALSE(load(folder.write("bad.DTA", replacedOnce(good, c.from, c.to)), &problem));
        EXPECT_EQ(problem.Describe(), QString::fromUtf8(c.problem));
    }
}

TEST_F(DataFile, AFileTheUserMayNotWriteIsRefusedWithoutAsking)
{
    const QString path = folder.write("計測.DTA", "old\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther));
    EXPECT_FALSE(save(state.data));
    EXPECT_TRUE(prompt.shown().empty());
    EXPECT_EQ(folder.read("計測.DTA"), QByteArray("old\r\n"));
}

TEST_F(DataFile, AMissingFileFailsToLoad)
{
    EXPECT_FALSE(load(folder.path("none.DTA")));
    EXPECT_EQ(state.ref.ad_dnum, 0);
}

struct DamagedCase
{
    const char* name;
    const char* from;
    const char* to;
    int32_t countBefore; // the count the caller's data set has before the load
    const char* problem; // the reason given for the refusal
};

class DamagedDataFile : public DataFile, public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P(DamagedDataFile, FailsAndLeavesTheDataSetAndSettingsAlone)
{
    const DamagedCase& c = GetParam();
    fillWithMarks(state.ref, c.countBefore);
    // The read-back settings are made to differ from the file's, so any value a failed load copies
    // in would show.
    readUnit.spsSel = 2;
    readAutoSave.DataFileName = QStringLiteral("keep");
    const AdUnitSettings unitBefore = readUnit;
    const AutoSaveSettings autoSaveBefore = readAutoSave;
    const AnalysisSettings settingsBefore = readSettings;
    const QByteArray bytes = replacedOnce(savedBytes(), c.from, c.to);

    FileProblem problem;
    EXPECT_FALSE(load(folder.write("damaged.DTA", bytes), &problem));
    EXPECT_EQ(problem.Describe(), QString::fromUtf8(c.problem));
    EXPECT_EQ(state.ref.ad_dnum, c.countBefore);
    EXPECT_EQ(state.ref.deltaF, 7.5f);
    // ASSERT stops at the first changed slot instead of reporting thousands of them.
    for (int32_t i = 0; i < kSampleCapacity; ++i) {
        ASSERT_EQ(state.ref.codes[i], -i) << i;
        ASSERT_EQ(state.ref.volts[i], -0.25f * static_cast<float>(i)) << i;
    }
    EXPECT_EQ(readUnit, unitBefore);
    EXPECT_EQ(readAutoSave, autoSaveBefore);
    EXPECT_EQ(readSettings, settingsBefore);
}

// Line numbers follow the layout: 31 head lines, "D:" on 32, "ad_dnum:" on 33, "deltaF:" on 34,
// samples on 35 to 1058. 1e-50 rounds to 0 as a float and 1e39 is beyond the float maximum, about
// 3.4e38, so both count as having no usable step. Dropping "ad_dnum:" fails when the earlier count
// is 0 or 1500, since neither is usable.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedDataFile,
    ::testing::Values(
        DamagedCase{
            "WrongIdentity", "DataFile:Korvex\r\n", "DataFile:Korvex_FFT\r\n", 1024,
            R"(line 1: the first line must be "DataFile:Korvex" (found "DataFile:Korvex_FFT"))"},
        DamagedCase{"SettingOutOfRange", "spsSel:5", "spsSel:17", 1024,
                    R"(line 3, "spsSel:": an integer 0..16 is expected (found "17"))"},
        DamagedCase{"NoDataSection", "\r\nD:\r\n", "\r\n", 1024,
                    R"(line 32: "D:" must follow "GEND:" (found "ad_dnum:1024"))"},
        DamagedCase{"BlankLineBeforeData", "GEND:\r\nD:", "GEND:\r\n\r\nD:", 1024,
                    R"(line 32: "D:" must follow "GEND:" (found ""))"},
        DamagedCase{
            "CountBelowRange", "ad_dnum:1024", "ad_dnum:1023", 1024,
            R"(line 33, "ad_dnum:": one of 1024, 2048, 4096, ... 262144 is expected (found "1023"))"},
        DamagedCase{
            "CountAboveRange", "ad_dnum:1024", "ad_dnum:262145", 1024,
            R"(line 33, "ad_dnum:": one of 1024, 2048, 4096, ... 262144 is expected (found "262145"))"},
        DamagedCase{
            "CountNotAPowerOfTwo", "ad_dnum:1024", "ad_dnum:1500", 1024,
            R"(line 33, "ad_dnum:": one of 1024, 2048, 4096, ... 262144 is expected (found "1500"))"},
        DamagedCase{
            "CountNotANumber", "ad_dnum:1024", "ad_dnum:1024.0", 1024,
            R"(line 33, "ad_dnum:": one of 1024, 2048, 4096, ... 262144 is expected (found "1024.0"))"},
        DamagedCase{"CountPassedOverWithoutEarlierCount", "ad_dnum:1024", "samples:1024", 0,
                    R"(line 33: "ad_dnum:" with the sample count is expected here)"},
        DamagedCase{"CountPassedOverOntoUnusableCount", "ad_dnum:1024", "samples:1024", 1500,
                    R"(line 33: "ad_dnum:" with the sample count is expected here)"},
        DamagedCase{"StepZero", "deltaF:30.517578125", "deltaF:0", 1024,
                    R"(line 34, "deltaF:": a frequency step above 0 is expected (found "0"))"},
        DamagedCase{
            "StepNegative", "deltaF:30.517578125", "deltaF:-30.517578125", 1024,
            R"(line 34, "deltaF:": a frequency step above 0 is expected (found "-30.517578125"))"},
        DamagedCase{"StepZeroInSinglePrecision", "deltaF:30.517578125", "deltaF:1e-50", 1024,
                    R"(line 34, "deltaF:": a frequency step above 0 is expected (found "1e-50"))"},
        DamagedCase{"StepBeyondSinglePrecision", "deltaF:30.517578125", "deltaF:1e39", 1024,
                    R"(line 34, "deltaF:": a frequency step above 0 is expected (found "1e39"))"},
        DamagedCase{"StepNotANumber", "deltaF:30.517578125", "deltaF:NAN", 1024,
                    R"(line 34, "deltaF:": a frequency step above 0 is expected (found "NAN"))"},
        DamagedCase{"TooFewSampleLines", "\r\n8388608,0\r\nEND:\r\n", "\r\n", 1024,
                    "line 1057: the file ends here, after 1023 of 1024 samples"},
        DamagedCase{
            "CodeNotAnInteger", "8400000,", "8400000.0,", 1024,
            R"(line 35: sample 1 of 1024: a code, a comma and a voltage are expected (found "8400000.0,0.00339508079923689"))"},
        DamagedCase{
            "CodeMissing", "8400000,", ",", 1024,
            R"(line 35: sample 1 of 1024: a code, a comma and a voltage are expected (found ",0.00339508079923689"))"},
        DamagedCase{
            "CommaMissing", "8400000,", "8400000 ", 1024,
            R"(line 35: sample 1 of 1024: a code, a comma and a voltage are expected (found "8400000 0.00339508079923689"))"},
        DamagedCase{
            "VoltageNotANumber", ",0.00339508079923689", ",0.0033950x", 1024,
            R"(line 35: sample 1 of 1024: a code, a comma and a voltage are expected (found "8400000,0.0033950x"))"},
        DamagedCase{
            "VoltageEmpty", ",0.00339508079923689", ",", 1024,
            R"(line 35: sample 1 of 1024: a code, a comma and a voltage are expected (found "8400000,"))"},
        DamagedCase{
            "VoltageInfinite", ",0.00339508079923689", ",INF", 1024,
            R"(line 35: sample 1 of 1024: a code, a comma and a voltage are expected (found "8400000,INF"))"},
        DamagedCase{
            "VoltageBeyondSinglePrecision", ",0.00339508079923689", ",1e39", 1024,
            R"(line 35: sample 1 of 1024: a code, a comma and a voltage are expected (found "8400000,1e39"))"},
        DamagedCase{
            "LastSampleBad", "\r\n8388608,0\r\n", "\r\n8388608,zero\r\n", 1024,
            R"(line 1058: sample 1024 of 1024: a code, a comma and a voltage are expected (found "8388608,zero"))"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

struct AcceptedCase
{
    const char* name;
    const char* from;
    const char* to;
    int32_t countBefore;
    float expectedStep;
};

class AcceptedDataFile : public DataFile, public ::testing::WithParamInterface<AcceptedCase>
{
};

TEST_P(AcceptedDataFile, LoadsTheSamples)
{
    const AcceptedCase& c = GetParam();
    fillWithMarks(state.ref, c.countBefore);
    // The samples must match even though each case changes text before, between or after them.
    ASSERT_TRUE(load(folder.write("x.DTA", replacedOnce(savedBytes(), c.from, c.to))));
    EXPECT_EQ(state.ref.ad_dnum, 1024);
    // When "deltaF:" is replaced, the mark value 7.5 is kept, so the earlier step survives.
    EXPECT_EQ(state.ref.deltaF, c.expectedStep);
    EXPECT_TRUE(sameSamples(state.ref, state.data, 1024));
    // The file holds 1024 samples; slot 1024 still carries its mark, -1024.
    EXPECT_EQ(state.ref.codes[1024], -1024); // nothing beyond the count is touched
}

// With "END:" replaced by stray text the file still loads, so reading stops once the counted
// samples are in.
INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedDataFile,
    ::testing::Values(AcceptedCase{"CommentsBeforeDataAndBetweenSamples", "GEND:\r\nD:\r\n",
                                   "GEND:\r\n; data\r\nD:\r\n; count\r\n", 0, kStep},
                      AcceptedCase{"CountPassedOverKeepsEarlierCount", "ad_dnum:1024",
                                   "samples:1024", 1024, kStep},
                      AcceptedCase{"StepPassedOverKeepsEarlierStep", "deltaF:30.517578125",
                                   "step:1", 0, 7.5f},
                      AcceptedCase{"StepInAnyDecimalForm", "deltaF:30.517578125",
                                   "deltaF:3.0517578125E1", 0, kStep},
                      AcceptedCase{"NothingAfterTheSamplesIsRead", "\r\nEND:\r\n",
                                   "\r\n8388608\r\nnonsense", 0, kStep}),
    [](const ::testing::TestParamInfo<AcceptedCase>& info) { return info.param.name; });

} // namespace
} // namespace korvex
