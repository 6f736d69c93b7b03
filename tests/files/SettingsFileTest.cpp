// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Cp932.h"
#include "files/SettingsSections.h"
#include "files/TextWriter.h"
#include "files/TmyFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace korvex {
namespace {

// Tests the settings file that TmyFile writes and reads: three sections (A, F and G) of
// "key:value" lines after an identity line, stored as code page 932 with CRLF line ends. Most
// cases start from kDefaultFile, change one line through defaultFileWith, write the bytes with
// test::TempFolder, and load them through load into a Records. The reject table checks two things:
// that a refused file leaves the caller's records untouched, and the exact text
// FileProblem::Describe gives for the refusal. Other tests cover failed writes, raw bytes that
// must pass through unchanged, huge or special files, and which data file names survive a round
// trip.
const QString kIdentity = QStringLiteral("Korvexini");

const char* const kDefaultFile = "Korvexini\r\n"
                                 "A:\r\n"
                                 "spsSel:16\r\n"
                                 "sinc3:0\r\n"
                                 "ch_sel:0\r\n"
                                 "AEND:\r\n"
                                 "F:\r\n"
                                 "fSaveDataFile:0\r\n"
                                 "DataFileName:\r\n"
                                 "StartDateTime:\r\n"
                                 "FEND:\r\n"
                                 "G:\r\n"
                                 "fWaveGraph:1\r\n"
                                 "fSig_Volt:0\r\n"
                                 "fWinFuncAdjust:0\r\n"
                                 "fDCCut_FFT:1\r\n"
                                 "fDCCut_SigGraph:0\r\n"
                                 "fLogGraph:1\r\n"
                                 "fAbsoGraph:1\r\n"
                                 "index_FreqS:0\r\n"
                                 "index_FreqE:16\r\n"
                                 "index_dB_max:2\r\n"
                                 "index_dB_min:10\r\n"
                                 "whichWindowFunc:1\r\n"
                                 "PenColorGraph:255\r\n"
                                 "PenColorMainAxis:8421504\r\n"
                                 "PenColorSubAxis:12632256\r\n"
                                 "PenColorRefGraph:8421504\r\n"
                                 "DataCountSel:8\r\n"
                                 "DataCountMax:262144\r\n"
                                 "GEND:\r\n";

// The default file with one line replaced (or, with an empty replacement, removed).
QByteArray defaultFileWith(const char* line, const char* replacement)
{
    QByteArray bytes(kDefaultFile);
    // The line end is part of the pattern, so the match reaches up to the end of the line. The
    // same line end is added to a non-empty replacement so it stays a line of its own.
    const QByteArray from = QByteArray(line) + "\r\n";
    // An empty replacement (first character zero) drops the line together with its CRLF, so every
    // later line moves up by one.
    const QByteArray to = *replacement ? QByteArray(replacement) + "\r\n" : QByteArray();
    // A line missing from the default file would leave the bytes unchanged, and the case would
    // then test the default file. This check records that as a failure and names the line.
    EXPECT_TRUE(bytes.contains(from)) << line;
    return bytes.replace(from, to);
}

// The three records a load fills. Default-constructed, they are the values that must write out as
// kDefaultFile.
struct Records
{
    AnalysisSettings settings;
    AutoSaveSettings autoSave;
    AdUnitSettings unit;
};

// LoadSettingsFile takes the records in the order settings, autoSave, unit, while SaveSettingsFile
// takes unit, autoSave, settings. The problem pointer is optional.
bool load(const QString& path, Records& r, FileProblem* problem = nullptr)
{
    return TmyFile().LoadSettingsFile(path, kIdentity, r.settings, r.autoSave, r.unit, problem);
}

TEST(SettingsFile, DefaultsAreWrittenByteForByte)
{
    test::TempFolder folder;
    const Records defaults;
    ASSERT_TRUE(TmyFile().SaveSettingsFile(folder.path("Korvexini.prf"), kIdentity, defaults.unit,
                                           defaults.autoSave, defaults.settings));
    // Every later test builds its input from kDefaultFile, so this equality is what ties those
    // inputs to real writer output.
    EXPECT_EQ(folder.read("Korvexini.prf"), QByteArray(kDefaultFile));
}

TEST(SettingsFile, RoundTripKeepsEveryFieldAndJapaneseText)
{
    test::TempFolder folder;
    Records written;
    written.unit = {5, true, 1};
    // The name holds colons after the key's own colon, a full-width digit and kanji. The value
    // must be everything after "DataFileName:" and must come back as the same text.
    written.autoSave = {1, QStringLiteral("C:/計測データ/振動:試験１.DTA"),
                        QStringLiteral("2026/12/12 9:05:01")};
    written.settings.fWaveGraph = 0;
    written.settings.fSig_Volt = 1;
    written.settings.fWinFuncAdjust = 1;
    written.settings.fDCCut_FFT = 0;
    written.settings.fDCCut_SigGraph = 1;
    written.settings.fLogGraph = 0;
    written.settings.fAbsoGraph = 0;
    written.settings.index_FreqS = 3;
    written.settings.index_FreqE = 12;
    written.settings.index_dB_max = 2;
    written.settings.index_dB_min = 20;
    written.settings.whichWindowFunc = 3;
    // A negative colour must survive the round trip; colours are only required to be integers.
    written.settings.PenColorGraph = -1;
    written.settings.PenColorMainAxis = 0x00FF00;
    written.settings.PenColorSubAxis = 0x123456;
    written.settings.PenColorRefGraph = 0;
    written.settings.DataCountSel = 2;
    written.settings.DataCountMax = 4096;
    // The path of the file itself is not ASCII either.
    const QString path = folder.path("設定.prf");
    ASSERT_TRUE(TmyFile().SaveSettingsFile(path, kIdentity, written.unit, written.autoSave,
                                           written.settings));
    // The Japanese text is stored as code page 932.
    EXPECT_TRUE(folder.read("設定.prf").contains(EncodeCp932(written.autoSave.DataFileName)));

    Records read;
    ASSERT_TRUE(load(path, read));
    EXPECT_EQ(read.unit, written.unit);
    EXPECT_EQ(read.autoSave, written.autoSave);
    EXPECT_EQ(read.settings, written.settings);
}

TEST(SettingsFile, AcceptsCommentsUnknownKeysRepeatsAndBareLineFeeds)
{
    test::TempFolder folder;
    QByteArray bytes = defaultFileWith("A:", "; a comment\r\nunknown:5\r\nA:");
    bytes.replace("spsSel:16\r\n", "spsSel:3\r\nspsSel:4\r\n"); // the last value wins
    // sinc3 takes a decimal number, so "1.0" is read as true.
    bytes.replace("sinc3:0\r\n", "sinc3:1.0\r\n");              // any number; 1 is Sinc3
    bytes.replace("DataFileName:\r\n", "DataFileName:C:\\data\\x.DTA\r\n");
    // Only this one line ends in a bare LF, so a file with mixed line ends must still load.
    bytes.replace("\r\nG:", "\nG:");
    Records read;
    ASSERT_TRUE(load(folder.write("s.prf", bytes), read));
    EXPECT_EQ(read.unit.spsSel, 4);
    EXPECT_TRUE(read.unit.sinc3);
    EXPECT_EQ(read.autoSave.DataFileName, QStringLiteral("C:\\data\\x.DTA"));
}

TEST(SettingsFile, TheFrequencyRangeIsCheckedWhateverTheOrderOfItsKeys)
{
    test::TempFolder folder;
    // The end before the start, with a caller whose start lies above the file's end: the
    // file's own range counts.
    QByteArray bytes = defaultFileWith("index_FreqS:0", "");
    // The start is removed from its place and put after the end, giving end 10, then start 8. The
    // caller's start of 12 lies above the file's end. If the end were checked against the caller's
    // value when it is read, 12 against 10 would refuse the file. The reject table shows the pair
    // is reported at the "GEND:" line, after both keys are read.
    bytes.replace("index_FreqE:16\r\n", "index_FreqE:10\r\nindex_FreqS:8\r\n");
    Records read;
    read.settings.index_FreqS = 12;
    ASSERT_TRUE(load(folder.write("s.prf", bytes), read));
    EXPECT_EQ(read.settings.index_FreqS, 8);
    EXPECT_EQ(read.settings.index_FreqE, 10);

    // What is read is written so that it reads back.
    ASSERT_TRUE(TmyFile().SaveSettingsFile(folder.path("again.prf"), kIdentity, read.unit,
                                           read.autoSave, read.settings));
    Records again;
    ASSERT_TRUE(load(folder.path("again.prf"), again));
    EXPECT_EQ(again.settings, read.settings);
}

TEST(SettingsFile, AnUnitSectionWithoutItsEndStopsAfterAHundredLines)
{
    test::TempFolder folder;
    QByteArray filler;
    for (int i = 0; i < 97; ++i)
        filler += "filler:" + QByteArray::number(i) + "\r\n";
    const QByteArray bytes = defaultFileWith("AEND:", filler.constData());
    Records read;
    EXPECT_TRUE(load(folder.write("s.prf", bytes), read));
}

struct RejectCase
{
    // Becomes the suffix of the test's name through the naming lambda of the instantiation.
    const char* name;
    const char* line;
    const char* replacement;
    const char* problem; // the reason given for the refusal
};

class SettingsFileRejects : public ::testing::TestWithParam<RejectCase>
{
};

TEST_P(SettingsFileRejects, TheWholeFileAndChangesNothing)
{
    test::TempFolder folder;
    const RejectCase& c = GetParam();
    Records read;
    // Values that differ from the defaults, so a load that wrote defaults before failing would be
    // caught.
    read.unit.spsSel = 7; // values the failed load must leave as they are
    read.autoSave.DataFileName = QStringLiteral("keep");
    read.settings.whichWindowFunc = 2;
    const Records before = read;
    FileProblem problem;
    EXPECT_FALSE(
        load(folder.write("s.prf", defaultFileWith(c.line, c.replacement)), read, &problem));
    // The whole description is compared, so any change to the wording of a refusal must be made
    // here too.
    EXPECT_EQ(problem.Describe(), QString::fromUtf8(c.problem));
    EXPECT_EQ(read.unit, before.unit);
    EXPECT_EQ(read.autoSave, before.autoSave);
    EXPECT_EQ(read.settings, before.settings);
}

QByteArray longDisplaySection()
{
    QByteArray filler;
    for (int i = 0; i < 100; ++i)
        filler += "x:" + QByteArray::number(i) + "\r\n";
    return filler;
}

// RejectCase keeps only raw pointers, so these arrays must live for the whole run. Here they are
// built at namespace scope, before the table below.
const QByteArray kHundredLines = longDisplaySection();
// A line of more than 70000 bytes, far beyond the 255 bytes a line is read in.
const QByteArray kOverlongName = "DataFileName:" + QByteArray(70000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFileRejects,
    ::testing::Values(
        RejectCase{"IdentityWithBlank", "Korvexini", "Korvexini ",
                   R"(line 1: the first line must be "Korvexini" (found "Korvexini "))"},
        RejectCase{"RateAbove16", "spsSel:16", "spsSel:17",
                   R"(line 3, "spsSel:": an integer 0..16 is expected (found "17"))"},
        RejectCase{"RateNegative", "spsSel:16", "spsSel:-1",
                   R"(line 3, "spsSel:": an integer 0..16 is expected (found "-1"))"},
        RejectCase{"ChannelTwo", "ch_sel:0", "ch_sel:2",
                   R"(line 5, "ch_sel:": an integer 0..1 is expected (found "2"))"},
        RejectCase{"FilterNotANumber", "sinc3:0", "sinc3:yes",
                   R"(line 4, "sinc3:": a decimal number is expected (found "yes"))"},
        RejectCase{"FlagWithLeadingZero", "fSaveDataFile:0", "fSaveDataFile:01",
                   R"(line 8, "fSaveDataFile:": 0 or 1 is expected (found "01"))"},
        RejectCase{"DisplayFlagTwo", "fLogGraph:1", "fLogGraph:2",
                   R"(line 18, "fLogGraph:": 0 or 1 is expected (found "2"))"},
        RejectCase{"WindowFour", "whichWindowFunc:1", "whichWindowFunc:4",
                   R"(line 24, "whichWindowFunc:": an integer 0..3 is expected (found "4"))"},
        RejectCase{
            "CountBelowRange", "DataCountMax:262144", "DataCountMax:1000",
            R"(line 30, "DataCountMax:": one of 1024, 2048, 4096, ... 262144 is expected (found "1000"))"},
        RejectCase{
            "CountNotPowerOfTwo", "DataCountMax:262144", "DataCountMax:3000",
            R"(line 30, "DataCountMax:": one of 1024, 2048, 4096, ... 262144 is expected (found "3000"))"},
        RejectCase{"CountItemNine", "DataCountSel:8", "DataCountSel:9",
                   R"(line 29, "DataCountSel:": an integer 0..8 is expected (found "9"))"},
        RejectCase{"DbTopOffScale", "index_dB_max:2", "index_dB_max:21",
                   R"(line 22, "index_dB_max:": an integer 0..20 is expected (found "21"))"},
        RejectCase{"DbBottomOffScale", "index_dB_min:10", "index_dB_min:-1",
                   R"(line 23, "index_dB_min:": an integer 0..20 is expected (found "-1"))"},
        RejectCase{
            "FrequencyEndNotAboveStart", "index_FreqS:0", "index_FreqS:16",
            R"(line 31: index_FreqS 16 and index_FreqE 16 give no frequency range (the start must lie below the end, both within 0..16))"},
        // Keys that each lie in their range but do not fit together, whatever their order.
        RejectCase{
            "FrequencyEndBeforeALaterStart", "index_FreqE:16", "index_FreqE:10\r\nindex_FreqS:12",
            R"(line 32: index_FreqS 12 and index_FreqE 10 give no frequency range (the start must lie below the end, both within 0..16))"},
        RejectCase{
            "RelativeAxisWithAnotherTop", "index_dB_max:2", "index_dB_max:5\r\nfAbsoGraph:0",
            R"(line 32: index_dB_max 5 and index_dB_min 10 give no dB range the graphs can draw (with fAbsoGraph 0))"},
        RejectCase{
            "DbTopBelowBottom", "index_dB_max:2", "index_dB_max:12",
            R"(line 31: index_dB_max 12 and index_dB_min 10 give no dB range the graphs can draw (with fAbsoGraph 1))"},
        RejectCase{"ColourNotInteger", "PenColorGraph:255", "PenColorGraph:red",
                   R"(line 25, "PenColorGraph:": an integer is expected (found "red"))"},
        RejectCase{"MissingUnitSection", "A:", "", R"(line 21: "A:" is expected within 20 lines)"},
        RejectCase{"DisplaySectionWithoutEnd", "GEND:", "",
                   R"(line 30: the file ends here, before "GEND:")"},
        RejectCase{"DisplaySectionTooLong", "GEND:", kHundredLines.constData(),
                   R"(line 112: "GEND:" is expected within 100 lines)"},
        RejectCase{"SectionTooFarAway", "F:",
                   "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n"
                   "15\r\n16\r\n17\r\n18\r\n19\r\n20\r\nF:",
                   R"(line 26: "F:" is expected within 20 lines)"},
        // Its pieces run past the end of the section and the search for the next one.
        RejectCase{
            "OverlongLine", "DataFileName:", kOverlongName.constData(),
            R"(line 9: "G:" is expected within 20 lines; the line is longer than 255 bytes and is read in pieces of that size)"}),
    [](const ::testing::TestParamInfo<RejectCase>& info) { return info.param.name; });

TEST(SettingsFile, MissingFileFailsAndEmptyPathsAreRefused)
{
    test::TempFolder folder;
    Records r;
    // A file that does not exist gives false, not an empty set of defaults.
    EXPECT_FALSE(load(folder.path("none.prf"), r));
    // An empty path and an empty identity are both refused before anything is written.
    EXPECT_FALSE(TmyFile().SaveSettingsFile(QString(), kIdentity, r.unit, r.autoSave, r.settings));
    EXPECT_FALSE(TmyFile().SaveSettingsFile(folder.path("x.prf"), QString(), r.unit, r.autoSave,
                                            r.settings));
}

TEST(SettingsFile, AFailedWriteAnswersFalseAndKeepsTheOldFile)
{
    test::TempFolder folder;
    const QString path = folder.write("Korvexini.prf", QByteArray(kDefaultFile));
    Records changed;
    changed.autoSave.DataFileName = QStringLiteral("/data/new.DTA");
    {
        // The limit holds only inside this block. It ends before the old file is read back.
        test::FileSizeLimit diskFull(100);
        EXPECT_FALSE(TmyFile().SaveSettingsFile(path, kIdentity, changed.unit, changed.autoSave,
                                                changed.settings));
    }
    // The old file keeps its bytes, and the check after it finds no second file left in the folder
    // by the failed write.
    EXPECT_EQ(folder.read("Korvexini.prf"), QByteArray(kDefaultFile));
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files), QStringList{"Korvexini.prf"});
}

TEST(SettingsFile, TextsOnlyPassedThroughKeepTheirBytes)
{
    // 0xED40 is the second code of a kanji whose usual code is 0xFA5C; 0x85 0x40 is not
    // defined; a lone lead byte ends the time.
    const QByteArray name("C:\\\xED\x40\\\x85\x40.DTA");
    // The time ends in a lead byte with no trail byte, so it cannot be decoded as a whole.
    const QByteArray time("2026/12/12 9:05:01\xFA\x5C\x82");
    QByteArray bytes(kDefaultFile);
    bytes.replace("DataFileName:\r\n", "DataFileName:" + name + "\r\n");
    bytes.replace("StartDateTime:\r\n", "StartDateTime:" + time + "\r\n");
    test::TempFolder folder;
    Records read;
    ASSERT_TRUE(load(folder.write("in.prf", bytes), read));
    ASSERT_TRUE(TmyFile().SaveSettingsFile(folder.path("out.prf"), kIdentity, read.unit,
                                           read.autoSave, read.settings));
    // Texts that were read and not changed are written back with their original bytes, so the
    // output equals the input byte for byte.
    EXPECT_EQ(folder.read("out.prf"), bytes);

    // A name set anew is encoded as usual; the time, passed on, keeps its bytes.
    read.autoSave.DataFileName = QStringLiteral("C:\\計測.DTA");
    ASSERT_TRUE(TmyFile().SaveSettingsFile(folder.path("out.prf"), kIdentity, read.unit,
                                           read.autoSave, read.settings));
    const QByteArray written = folder.read("out.prf");
    // The new name is written as EncodeCp932 gives it, not with the old bytes.
    EXPECT_TRUE(
        written.contains("DataFileName:" + EncodeCp932(QStringLiteral("C:\\計測.DTA")) + "\r\n"));
    EXPECT_TRUE(written.contains("StartDateTime:" + time + "\r\n"));
}

// The bytes travel with the record that holds the text: nothing another file read meanwhile
// can take them away.
TEST(SettingsFile, KeptBytesBelongToTheirOwnRecord)
{
    // Two names that read as the same text: 0xED40 and 0xFA5C are two codes of one kanji.
    const QByteArray first("C:\\\xED\x40.DTA");
    const QByteArray second("C:\\\xFA\x5C.DTA");
    // Both byte sequences decode to the same text. A store of bytes keyed by the text alone could
    // not tell the two records apart.
    ASSERT_EQ(DecodeCp932(ByteView(first)), DecodeCp932(ByteView(second)));
    test::TempFolder folder;
    // The default file with the given bytes as the data file name.
    auto withName = [](const QByteArray& name) {
        QByteArray bytes(kDefaultFile);
        return bytes.replace("DataFileName:\r\n", "DataFileName:" + name + "\r\n");
    };
    Records fromFirst;
    Records fromSecond;
    ASSERT_TRUE(load(folder.write("first.prf", withName(first)), fromFirst));
    ASSERT_TRUE(load(folder.write("second.prf", withName(second)), fromSecond));
    // A long session: many more texts with bytes of their own are read after the first.
    for (int i = 0; i < 300; ++i) {
        Records other;
        // Every name differs by its number, and each carries bytes of its own.
        const QByteArray name = "C:\\\xED\x40" + QByteArray::number(i) + ".DTA";
        ASSERT_TRUE(load(folder.write("other.prf", withName(name)), other));
    }
    ASSERT_TRUE(TmyFile().SaveSettingsFile(folder.path("out.prf"), kIdentity, fromFirst.unit,
                                           fromFirst.autoSave, fromFirst.settings));
    // Each record writes back the bytes it was loaded with, even after the 300 other loads.
    EXPECT_EQ(folder.read("out.prf"), withName(first));
    ASSERT_TRUE(TmyFile().SaveSettingsFile(folder.path("out.prf"), kIdentity, fromSecond.unit,
                                           fromSecond.autoSave, fromSecond.settings));
    EXPECT_EQ(folder.read("out.prf"), withName(second));
}

TEST(SettingsFile, ReadingStopsAfterTheLastSection)
{
    // A valid file followed by gigabytes of zero bytes (a sparse file: no disk is used).
    test::TempFolder folder;
    const QString path = folder.write("tail.prf", kDefaultFile);
    QFile file(path);
    // qint64{6} << 30 is 6 GiB. Loading must succeed, so the reader stops after "GEND:" instead of
    // reading on to the end of the file.
    ASSERT_TRUE(file.resize(qint64{6} << 30));
    Records read;
    EXPECT_TRUE(load(path, read));

    FileProblem problem;
    QFile zeros(folder.path("zeros.prf"));
    // A file of 6 GiB that holds only zero bytes, with no line end anywhere.
    ASSERT_TRUE(zeros.open(QIODevice::WriteOnly) && zeros.resize(qint64{6} << 30));
    zeros.close();
    EXPECT_FALSE(load(zeros.fileName(), read, &problem));
    EXPECT_EQ(problem.line, 1);
    EXPECT_EQ(problem.rule, QStringLiteral("the first line must be \"Korvexini\"; the line is "
                                           "longer than 255 bytes and is read in pieces of "
                                           "that size"));
    EXPECT_TRUE(problem.found.startsWith(QStringLiteral("\\x00\\x00")))
        << problem.found.toStdString();
    FileProblem folderProblem;
    // A folder path is refused as a file that cannot be opened.
    EXPECT_FALSE(load(folder.root(), read, &folderProblem));
    EXPECT_TRUE(folderProblem.rule.startsWith(QStringLiteral("cannot be opened")))
        << folderProblem.rule.toStdString();
}

// Opening a FIFO would wait for a writer (at start, before the window shows), and a device
// may never end: a settings file must be a plain file.
TEST(SettingsFile, OnlyAPlainFileIsRead)
{
    test::TempFolder folder;
    const QString fifo = folder.path("fifo.prf");
    // Mode 0600. Without a writer, opening this FIFO for reading would block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // /dev/zero never ends, so only the plain-file check can refuse it quickly.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        Records read;
        FileProblem problem;
        EXPECT_FALSE(load(path, read, &problem)) << path.toStdString();
        EXPECT_EQ(problem.Describe(), QStringLiteral("cannot be opened (not a plain file)"));
        // The refused load leaves the settings at their defaults.
        EXPECT_EQ(read.settings, Records().settings);
    }
}

TEST(StorableDataFileNames, AreThoseThatComeBackUnchangedFromASettingsFile)
{
    // "DataFileName:" and the line end leave 240 bytes of the 255 a line is read in; a
    // Japanese character takes two of them.
    const auto named = [](int asciiBytes, int japaneseCharacters) {
        // Gives a name of asciiBytes single-byte characters plus japaneseCharacters characters of
        // two bytes each in code page 932. For example, named(200, 20) takes 200 + 40 = 240 bytes.
        return QStringLiteral("/") + QString(asciiBytes - 1, QLatin1Char('a')) +
               QString(japaneseCharacters, QChar(0x8A08)); // 計
    };
    const struct
    {
        QString name;
        bool storable;
    } cases[] = {
        {named(240, 0), true},  {named(200, 20), true}, {named(241, 0), false},
        {named(201, 20), false}, {named(243, 0), false}, {QStringLiteral("/tmp/ü.DTA"), false},
    };
    test::TempFolder folder;
    for (const auto& c : cases) {
        EXPECT_EQ(IsStorableDataFileName(c.name), c.storable) << c.name.size();
        Records written;
        written.autoSave.fSaveDataFile = 1;
        written.autoSave.DataFileName = c.name;
        // Saving succeeds even for names the check refuses.
        ASSERT_TRUE(TmyFile().SaveSettingsFile(folder.path("names.prf"), kIdentity, written.unit,
                                               written.autoSave, written.settings));
        Records read;
        ASSERT_TRUE(load(folder.path("names.prf"), read));
        // What the check takes comes back; the longest refused names would not.
        if (c.storable) {
            EXPECT_EQ(read.autoSave.DataFileName, c.name);
        }
    }
    Records tooLong;
    tooLong.autoSave.DataFileName = named(243, 0);
    ASSERT_TRUE(TmyFile().SaveSettingsFile(folder.path("long.prf"), kIdentity, tooLong.unit,
                                           tooLong.autoSave, tooLong.settings));
    Records read;
    ASSERT_TRUE(load(folder.path("long.prf"), read));
    // A 243-byte name does not come back as it was written, which is why the check draws its limit
    // at 240.
    EXPECT_NE(read.autoSave.DataFileName, tooLong.autoSave.DataFileName);
}

TEST(Cp932Names, OnlyNamesWithACodeForEveryCharacterAreEncodable)
{
    const struct
    {
        const char* name;
        bool encodable;
    } cases[] = {
        {"/home/user/計測データ.DTA", true}, {"/tmp/run-01.DTA", true}, {"ｶﾀｶﾅ①", true},
        {"/home/jürgen/a.DTA", false},       {"price€.DTA", false},     {"😀.DTA", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCp932Encodable(QString::fromUtf8(c.name)), c.encodable) << c.name;
}

} // namespace
} // namespace korvex
