// SPDX-License-Identifier: GPL-3.0-or-later
// korvex-cli as scripts use it: "-" for standard input and output, "--", short usage errors,
// output that fails, JSON numbers and the reasons for refused files.
#include "CliProcess.h"
#include "cli/Console.h"
#include "core/JsonNumber.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace korvex {
namespace {

using CliOutcome = test::CliRun;

// Each test gets a fresh temporary folder and a private runtime folder, and the folder is the
// working directory of every run, so relative names such as x.DTA in the arguments resolve inside
// it.
class CliConventions : public ::testing::Test
{
protected:
    // Runs korvex-cli in the test's folder; `input` is its standard input, `output` a file
    // for its standard output instead of a pipe.
    CliOutcome run(const QStringList& arguments, const QByteArray& input = {},
                   const QString& output = {}) const
    {
        // Each run starts from the system environment, the CliRunOptions default, with only
        // XDG_RUNTIME_DIR added.
        test::CliRunOptions options;
        options.input = input;
        options.workingDirectory = folder.root();
        options.outputFile = output;
        // Qt's own warning about a missing runtime folder is no part of the tool's output.
        options.environment.insert("XDG_RUNTIME_DIR", runtime.path());
        return test::RunKorvexCli(arguments, options);
    }

    // Gives the absolute path of a name in the test folder, for arguments whose meaning must not
    // depend on the working directory and for checks made from this process.
    QString path(const char* name) const { return folder.path(QString::fromUtf8(name)); }

    // A measured data file of 4096 samples at 31250 sps.
    void measure(const char* name) const
    {
        // An ASSERT in a helper returns only from the helper. The failure is still recorded, and
        // the calling test goes on.
        const CliOutcome measured =
            run({"measure", "--emulated-unit", "--fast", "--count", "4096", "--out", path(name)});
        ASSERT_EQ(measured.exitCode, 0) << measured.err.toStdString();
    }

    // The folder is created with the fixture, and root() is the working directory passed to every
    // run.
    test::TempFolder folder;
    // This folder is handed to each run as XDG_RUNTIME_DIR and is removed with the fixture.
    QTemporaryDir runtime;
};

// Compares the tool reading a file with the tool reading the same bytes through "-", for analyse
// and check-settings. It also compares "--fft -" with the FFT file written by name. A
// byte-for-byte match makes any difference in reading or formatting show.
TEST_F(CliConventions, ADashReadsStandardInputAndWritesStandardOutput)
{
    measure("x.DTA");
    const CliOutcome fromFile = run({"analyse", "x.DTA", "--metrics"});
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err.toStdString();
    // folder.read returns the measured file's bytes, which become the run's standard input.
    const CliOutcome fromInput = run({"analyse", "-", "--metrics"}, folder.read("x.DTA"));
    ASSERT_EQ(fromInput.exitCode, 0) << fromInput.err.toStdString();
    EXPECT_EQ(fromInput.outBytes, fromFile.outBytes);

    // The table on standard output is the one the file gets, apart from the name it records.
    ASSERT_EQ(run({"analyse", "x.DTA", "--fft", "x.FFT"}).exitCode, 0);
    const CliOutcome table = run({"analyse", "x.DTA", "--fft", "-"});
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    QByteArray file = folder.read("x.FFT");
    // The written table records its own output name on a DataFileName line. Rewriting that line to
    // "-" leaves it as the only expected difference, so the rest must match byte for byte.
    file.replace("DataFileName:x.FFT\r\n", "DataFileName:-\r\n");
    // The table keeps its CRLF header line even when it goes to standard output.
    EXPECT_TRUE(table.outBytes.startsWith("DataFile:Korvex_FFT\r\n"));
    EXPECT_EQ(table.outBytes, file);

    // This is a minimal settings file: the A, F and G sections with a single spsSel setting in A.
    const QByteArray settings =
        "Korvexini\r\nA:\r\nspsSel:3\r\nAEND:\r\nF:\r\nFEND:\r\nG:\r\nGEND:\r\n";
    folder.write("s.prf", settings);
    // The same bytes were also written to s.prf so that the two runs can be compared.
    const CliOutcome checked = run({"check-settings", "-"}, settings);
    EXPECT_EQ(checked.exitCode, 0) << checked.err.toStdString();
    EXPECT_EQ(checked.outBytes, run({"check-settings", "s.prf"}).outBytes);

    // A refused standard input is named as such.
    const CliOutcome refused = run({"analyse", "-"}, "DataFile:Korvex\r\n");
    // A refused file gives exit 1, while usage errors give exit 2.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("korvex-cli: standard input: ")) << refused.err.toStdString();
}

// After "--", a name that starts with a dash is taken as a file. Without "--" the same name is
// parsed as a switch and the run ends as a usage error.
TEST_F(CliConventions, TwoDashesEndTheSwitches)
{
    measure("x.DTA");
    ASSERT_TRUE(QFile::copy(path("x.DTA"), path("-x.DTA")));
    const CliOutcome run1 = run({"analyse", "--json", "--", "-x.DTA"});
    EXPECT_EQ(run1.exitCode, 0) << run1.err.toStdString();
    // Putting --json before "--" instead of after the file gives the same JSON.
    EXPECT_EQ(run1.outBytes, run({"analyse", "x.DTA", "--json"}).outBytes);
    EXPECT_EQ(run({"analyse", "-x.DTA"}).exitCode, 2);
    // After "--" even "--help" is a file name.
    const CliOutcome help = run({"analyse", "--", "--help"});
    // Exit 1 rather than 2 shows that the name reached file opening and was not refused as a
    // switch.
    EXPECT_EQ(help.exitCode, 1);
    EXPECT_TRUE(help.err.contains("--help: cannot be opened")) << help.err.toStdString();
}

// Each refusal must exit 2 with nothing on standard output. Its standard error must be exactly one
// "korvex-cli: " line containing the reason, followed by the fixed hint line. The reasons are
// matched as substrings, so some are cut short.
TEST_F(CliConventions, AUsageErrorIsOneLineAndAHintWithExitTwo)
{
    const struct
    {
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {{"plot"}, "unknown command: plot"},
        {{"analyse", "x.DTA", "--out=y.DTA"}, "analyse: unknown switch --out"},
        {{"analyse", "x.DTA", "--json=yes"}, "analyse: --json takes no value"},
        {{"analyse", "x.DTA", "--fft"}, "analyse: --fft needs a value"},
        {{"analyse", "x.DTA", "--fft", ""}, "analyse: --fft has an empty value"},
        {{"analyse", "x.DTA", "--fft="}, "analyse: --fft has an empty value"},
        {{"analyse", ""}, "analyse: a file name is empty"},
        {{"analyse", "x.DTA", "--fft", "-", "--json"}, "--json and --metrics cannot go there"},
        {{"measure", "--emulated-unit", "--out="}, "measure: --out has an empty value"},
        {{"measure", "--emulated-unit", "--out", ""}, "measure: --out has an empty value"},
        {{"measure", "--emulated-unit", "--settings", ""}, "measure: --settings has an empty"},
        {{"measure", "--emulated-unit", "--out", "-"}, "measure: --out takes a file name, not -"},
        {{"record", "--emulated-unit", "--settings", "-"}, "record: --settings takes a file name"},
        {{"report", "x.DTA", "--pdf", ""}, "report: --pdf has an empty value"},
        {{"report", "x.DTA", "--pdf", "x.pdf", "--ref", ""}, "report: --ref has an empty value"},
        {{"report", "x.DTA", "--pdf", "-"}, "report: --pdf takes a file name, not -"},
        {{"check-settings", "a.prf", "b.prf"}, "check-settings takes one settings file"},
    };
    for (const auto& c : cases) {
        const std::string name = c.arguments.join(' ').toStdString();
        const CliOutcome refused = run(c.arguments);
        EXPECT_EQ(refused.exitCode, 2) << name;
        EXPECT_TRUE(refused.outBytes.isEmpty()) << name;
        const QStringList lines = refused.err.split('\n');
        // Splitting text that ends in a newline leaves an empty last part. "line\nhint\n" becomes
        // ["line", "hint", ""], so three parts means exactly two lines.
        ASSERT_EQ(lines.size(), 3) << name << ": " << refused.err.toStdString();
        EXPECT_TRUE(lines[0].startsWith("korvex-cli: ")) << name;
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.reason)))
            << name << ": " << lines[0].toStdString();
        EXPECT_EQ(lines[1], "Try 'korvex-cli --help' for more information.") << name;
    }
    // None of the refused runs may create a file in the working folder.
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files), QStringList{}) << "nothing written";
}

// A run that would succeed must end with exit 1 and a named error once its standard output cannot
// be written. A file output that fails must keep the run from printing anything.
TEST_F(CliConventions, OutputThatCannotBeWrittenFailsTheRun)
{
    measure("x.DTA");
    folder.write("s.prf", "Korvexini\r\nA:\r\nAEND:\r\nF:\r\nFEND:\r\nG:\r\nGEND:\r\n");
    // These are four commands that print to standard output, --help among them.
    for (const QStringList& arguments :
         {QStringList{"analyse", "x.DTA", "--json"}, QStringList{"analyse", "x.DTA", "--fft", "-"},
          QStringList{"check-settings", "s.prf"}, QStringList{"--help"}}) {
        const std::string name = arguments.join(' ').toStdString();
        // /dev/full opens without error but fails every write, so the failure shows only when the
        // tool writes or flushes.
        const CliOutcome full = run(arguments, {}, "/dev/full");
        EXPECT_EQ(full.exitCode, 1) << name;
        EXPECT_TRUE(full.err.contains("korvex-cli: cannot write standard output: "))
            << name << ": " << full.err.toStdString();
    }
    // A closed standard output: nothing the tool opens takes its place.
    QProcess shell;
    shell.setWorkingDirectory(folder.root());
    // bash passes KORVEX_CLI as $0. The ">&-" closes descriptor 1 before the tool starts, so the
    // first file it opens could otherwise be given descriptor 1.
    shell.start("bash", {"-c", QStringLiteral("\"$0\" analyse x.DTA --fft y.FFT >&-"), KORVEX_CLI});
    ASSERT_TRUE(shell.waitForFinished(60000));
    // The run fails as a whole even though its FFT file was written.
    EXPECT_EQ(shell.exitCode(), 1);
    EXPECT_TRUE(shell.readAllStandardError().contains("Bad file descriptor"));
    // y.FFT must begin with the table's own header, so the table went to the file and not to the
    // closed descriptor.
    EXPECT_TRUE(folder.read("y.FFT").startsWith("DataFile:Korvex_FFT\r\n"));

    // A file the run was to write fails: nothing on standard output, JSON or not.
    for (const char* json : {"--json", "--metrics"}) {
        // The "missing" folder does not exist, so the FFT file cannot be created.
        const CliOutcome failed = run({"analyse", "x.DTA", json, "--fft", path("missing/x.FFT")});
        EXPECT_EQ(failed.exitCode, 1) << json;
        EXPECT_TRUE(failed.outBytes.isEmpty()) << json << ": " << failed.outBytes.toStdString();
        EXPECT_TRUE(failed.err.contains("FFTデータ保存できませんでした")) << json;
    }
}

// Parses the JSON of an analysis with metrics. It checks the schema version, the float line width
// printed with its shortest digits, and the resolution given both as a number and as display text.
TEST_F(CliConventions, JsonHasItsSchemaVersionShortestNumbersAndANumericResolution)
{
    measure("x.DTA");
    const CliOutcome analysed = run({"analyse", "x.DTA", "--json", "--metrics"});
    ASSERT_EQ(analysed.exitCode, 0) << analysed.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(analysed.outBytes).object();
    EXPECT_EQ(json.value("schema_version"), 1);
    const QJsonObject readouts = json.value("readouts").toObject();
    // The line width held in a float: its own shortest digits, not the 7.629394054412842 of
    // the double it widens to.
    EXPECT_TRUE(analysed.outBytes.contains("\"line_width_hz\": 7.629394,"))
        << analysed.outBytes.data();
    EXPECT_FALSE(analysed.outBytes.contains("7.6293940")) << analysed.outBytes.data();
    // The parsed number equals the double literal 7.629394, so it was written as that decimal.
    EXPECT_EQ(readouts.value("resolution_hz").toDouble(), 7.629394);
    EXPECT_EQ(readouts.value("window_function"), "hanning");
    EXPECT_EQ(readouts.value("window_corrected"), false);
    // The text form keeps the display's three-decimal formatting and is not built from the JSON
    // number.
    EXPECT_TRUE(readouts.value("resolution").toString().startsWith("Δｆ= 7.629Hz"));
}

// What a new command's output switch (a table, a CSV file) writes through: a named file whole,
// or standard output for "-".
TEST(WriteOutputFile, WritesTheNamedFileOrStandardOutput)
{
    test::TempFolder folder;
    EXPECT_TRUE(WriteOutputFile(folder.path("t.csv"), "a,b\r\n1,2\r\n"));
    EXPECT_EQ(folder.read("t.csv"), QByteArray("a,b\r\n1,2\r\n"));
    // The function reports failure with false when the file cannot be created, here because its
    // folder is missing.
    EXPECT_FALSE(WriteOutputFile(folder.path("missing/t.csv"), "a\r\n"));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(WriteOutputFile("-", "x,y\n"));
    // The flush pushes out what stdio still buffers, so the captured text is complete before it is
    // read back.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "x,y\n");
}

// JsonNumber writes a float with the fewest digits that read back to the same float, and a double
// likewise. An infinity or a NaN becomes null.
TEST(JsonNumber, FloatsAndDoublesPrintTheirShortestExactDigits)
{
    // 0.1f prints as 0.1, but the same value widened to double prints all seventeen digits. The
    // digits therefore follow the type passed in.
    const struct
    {
        QJsonValue value;
        const char* text;
    } cases[] = {
        {JsonNumber(7.62939453125f), "7.6293945"},
        {JsonNumber(0.1f), "0.1"},
        {JsonNumber(-2.5e-7f), "-2.5e-07"},
        {JsonNumber(16777216.0f), "16777216"},
        {JsonNumber(0.1), "0.1"},
        {JsonNumber(static_cast<double>(0.1f)), "0.10000000149011612"},
        {JsonNumber(std::numeric_limits<float>::infinity()), "null"},
        {JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null"},
    };
    for (const auto& c : cases) {
        // Wrapping the value in a one-element array makes a valid JSON document. Compact output
        // then leaves only "[", the number and "]".
        const QByteArray text = QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact);
        EXPECT_EQ(text, QByteArray("[") + c.text + "]");
    }
}

// A data file refused while it is read is named with its line and reason, whether it is the
// report's data or its --ref reference, and no PDF is left. A report can also take its data from
// standard input.
TEST_F(CliConventions, AReportNamesTheRefusedFileAndWhy)
{
    measure("x.DTA");
    folder.write("bad.DTA", "DataFile:Korvex\r\nA:\r\nAEND:\r\nF:\r\nFEND:\r\nG:\r\nGEND:\r\n"
                            "D:\r\nad_dnum:1000\r\n");
    const QString why = "line 9, \"ad_dnum:\": one of 1024, 2048, 4096, ... 262144 is expected "
                        "(found \"1000\")\n";
    const CliOutcome data = run({"report", "bad.DTA", "--pdf", "y.pdf"});
    EXPECT_EQ(data.exitCode, 1);
    // endsWith is used because the reason ends standard error while other output may come before
    // it.
    EXPECT_TRUE(data.err.endsWith("korvex-cli: bad.DTA: " + why)) << data.err.toStdString();
    const CliOutcome reference = run({"report", "x.DTA", "--pdf", "y.pdf", "--ref", "bad.DTA"});
    EXPECT_EQ(reference.exitCode, 1);
    EXPECT_TRUE(reference.err.endsWith("korvex-cli: bad.DTA: " + why))
        << reference.err.toStdString();
    // Neither refused run leaves y.pdf behind.
    EXPECT_FALSE(QFileInfo::exists(path("y.pdf")));
    // A report from standard input.
    const CliOutcome piped = run({"report", "-", "--pdf", "z.pdf"}, folder.read("x.DTA"));
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    // A PDF file begins with %PDF.
    EXPECT_TRUE(folder.read("z.pdf").startsWith("%PDF"));
    QProcess text;
    // The extractor named by KORVEX_PDFTOTEXT gets "-" as its output, so the PDF's text comes back
    // on its standard output.
    text.start(KORVEX_PDFTOTEXT, {path("z.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    // With data from standard input, the report's file name field carries the tool's label for
    // standard input instead of a path.
    EXPECT_TRUE(
        QString::fromUtf8(text.readAllStandardOutput()).contains("ファイル名：（標準入力）"));
}

} // namespace
} // namespace korvex
