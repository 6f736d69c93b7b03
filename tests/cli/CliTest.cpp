// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliProcess.h"
#include "app/ProgramArguments.h"
#include "app/TFormMain.h"
#include "app/TFormMetrics.h"
#include "cli/CliArguments.h"
#include "support/EventLoop.h"
#include "support/PdfTools.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"
#include "unit_link/DriverFactory.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/EmulatorClock.h"

#include <QAction>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace korvex {
namespace {

using test::CliRun;

CliRun runCli(const QStringList& arguments)
{
    return test::RunKorvexCli(arguments);
}

class CliTest : public ::testing::Test
{
protected:
    // The name is decoded as Latin-1 and joined to the test's own temporary folder. Names with
    // characters outside Latin-1 are built with folder.path and a QString instead, as for longName
    // and korean.
    QString path(const char* name) const { return folder.path(QString::fromLatin1(name)); }
    // Each test gets a fresh TempFolder. Several tests list its files afterwards to prove that the
    // tool wrote nothing beyond what was named.
    test::TempFolder folder;
};

// A main window on the emulated unit beside the tool, for the tests that compare the two: it
// keeps its settings in `folderPath` and saves each measurement there as w.DTA.
class WindowBesideTheTool
{
public:
    // The driver takes the clock, so clock must be declared before driver. Member order (prompt,
    // clock, driver, window) builds the window last and destroys it first, while the driver it was
    // given still exists.
    WindowBesideTheTool(const EmulatedSignal& signal, const QString& folderPath)
        : driver(signal, clock)
    {
        // Each driver call lets 5 ms pass, more than a poll's records take at the fastest rate.
        clock.setStepPerReading(5'000'000);
        // Pointing settingsPath into the test folder keeps the window's settings file there
        // instead of in a shared place.
        MainWindowOptions options;
        options.settingsPath = QDir(folderPath).filePath(QStringLiteral("Korvexini.prf"));
        window = std::make_unique<TFormMain>(driver, options);
        // Kept for measuredAndSaved, which hands this name to the window's automatic save.
        m_dataFile = QDir(folderPath).filePath(QStringLiteral("w.DTA"));
    }

    // The first idle pass loads the settings file; change the settings after it.
    bool started() const
    {
        // Pumps events until the first idle pass has run. It returns false if the 30000 limit
        // given to RunEventLoopUntil runs out first.
        return test::RunEventLoopUntil([&] { return !window->state().firstIdle; }, 30000);
    }

    // Measures `count` samples and saves them automatically to w.DTA.
    bool measuredAndSaved(int32_t count) const
    {
        // The count, the auto-save switch and the file name are all set before the click, so the
        // measurement the click starts uses them.
        window->state().settings.DataCountMax = count;
        window->state().autoSave.fSaveDataFile = 1;
        window->state().autoSave.DataFileName = m_dataFile;
        window->MeasureStartBtn->click();
        // Both conditions are needed. Measuring can end without a save, for example on an
        // out-of-range input, and that must count as failure.
        return test::RunEventLoopUntil([&] { return !window->state().measuring; }, 30000) &&
               window->state().dataSaved;
    }

    // Only ReportPrintsThePageTheWindowPrints uses it: answerPrinter supplies the printer setup
    // when the window prints.
    test::RecordingPrompt prompt;
    TestClock clock;
    EmulatedFtDriver driver;
    std::unique_ptr<TFormMain> window;

private:
    QString m_dataFile;
};

TEST_F(CliTest, MeasureWritesFilesThatAnalyseReadsBackToTheSameReadouts)
{
    // With no rate option, the bin spacing shown below is 31250 / 4096 = 7.629 Hz.
    const CliRun measured = runCli({"measure", "--emulated-unit", "--fast", "--count", "4096",
                                    "--out", path("x.DTA"), "--fft", path("x.FFT")});
    ASSERT_EQ(measured.exitCode, 0) << measured.err.toStdString();
    EXPECT_TRUE(measured.out.startsWith(QStringLiteral("実効値: 0.433 Vrms\n")))
        << measured.out.toStdString();
    EXPECT_TRUE(measured.out.contains(QStringLiteral("Δｆ= 7.629Hz / 絶対値[dBV] 表示")));

    const CliRun analysed = runCli({"analyse", path("x.DTA")});
    ASSERT_EQ(analysed.exitCode, 0) << analysed.err.toStdString();
    // The whole standard output must match: analysing the saved data reproduces every readout the
    // measurement printed.
    EXPECT_EQ(analysed.out, measured.out);
    // 2047 is one less than half of the 4096 samples.
    EXPECT_TRUE(folder.read("x.FFT").contains("fftnum:2047\r\n"));
    // ad_dnum records the --count given to measure.
    EXPECT_TRUE(folder.read("x.DTA").contains("ad_dnum:4096\r\n"));
}

TEST_F(CliTest, MeasureTakesItsSettingsFromTheOptionsAndASettingsFile)
{
    folder.write("s.prf", "Korvexini\r\nA:\r\nspsSel:12\r\nAEND:\r\nF:\r\nFEND:\r\nG:\r\n"
                          "whichWindowFunc:0\r\nfAbsoGraph:0\r\nDataCountSel:0\r\n"
                          "DataCountMax:1024\r\nGEND:\r\n");
    // The settings file gives the rate, window, display mode and count, while --filter comes from
    // the command line. Both must reach the run.
    const CliRun run = runCli({"measure", "--emulated-unit=sine:500:0.5", "--fast", "--settings",
                               path("s.prf"), "--filter", "sinc3", "--out", path("y.DTA")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // 2604 samples per second over 1024 samples, relative dB, rectangular window.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Δｆ= 2.543Hz / 相対値[dB] 表示 / "
                                                "窓関数=矩形波窓(補正なし)")))
        << run.out.toStdString();
    // The peak is printed in relative dB here, where the default run printed dBV.
    EXPECT_TRUE(run.out.contains(QStringLiteral(" / 0.00 dB / "))) << run.out.toStdString();
    const QByteArray file = folder.read("y.DTA");
    // The settings file's rate index and the option's filter end up side by side in the saved
    // data.
    EXPECT_TRUE(file.contains("spsSel:12\r\nsinc3:1\r\n"));
    EXPECT_TRUE(file.contains("ad_dnum:1024\r\n"));
}

TEST_F(CliTest, FailuresGiveTheProgramsMessagesAndExitCodeOne)
{
    // Without --emulated-unit the tool looks for the real unit. None is present, so this is a
    // run-time failure (exit 1), not a usage error.
    const CliRun noUnit = runCli({"measure", "--count", "1024"});
    EXPECT_EQ(noUnit.exitCode, 1);
    EXPECT_TRUE(noUnit.err.contains(QStringLiteral("KVX2200Mが見つかりませんでした")));

    // A 3.0 amplitude sine is beyond the input range. The run fails with the program's message and
    // prints no readouts.
    const CliRun clipped =
        runCli({"measure", "--emulated-unit=sine:100:3.0", "--fast", "--count", "1024"});
    EXPECT_EQ(clipped.exitCode, 1);
    EXPECT_TRUE(clipped.err.contains(QStringLiteral("入力信号レベルが適正範囲からはずれています")));
    EXPECT_TRUE(clipped.out.isEmpty());

    // Only a header line. analyse refuses it as data, and check-settings refuses it as a settings
    // file because it lacks the Korvexini header.
    folder.write("bad.DTA", "DataFile:Korvex\r\n");
    const CliRun damaged = runCli({"analyse", path("bad.DTA")});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(
        damaged.err.contains(QStringLiteral("データファイルの内容が正しくありませんでした")));

    const CliRun badSettings = runCli({"check-settings", path("bad.DTA")});
    EXPECT_EQ(badSettings.exitCode, 1);
    EXPECT_TRUE(
        badSettings.err.contains(QStringLiteral("設定ファイルの内容が正しくありませんでした")));

    // An out-of-range option value is a usage error, exit 2, and the message names the option.
    // spsSel accepts 0..16, as the message in ARefusedFileGetsTheMessageThenWhereAndWhy shows.
    const CliRun usage = runCli({"measure", "--rate", "17"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains(QStringLiteral("--rate")));
}

// The bench tone at 31250 samples per second: SNR 90.97 dB, THD -59.59 dB, SINAD 59.59 dB,
// ENOB 10.93 bit and 160 nV/√Hz.
const char* const kBenchSignal =
    "--emulated-unit=sine:1000:1.0,sine:2000:0.001,sine:3000:0.000316,noise:0.00002";

// The value of "  label: value" in the metrics block.
QString MetricsLine(const QString& out, const QString& label)
{
    // The two leading spaces match how the metrics block indents each figure. Lines outside the
    // block do not start that way.
    const QString start = QStringLiteral("  ") + label + QStringLiteral(": ");
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(start))
            return line.mid(start.size());
    }
    // An empty result turns into 0.0 in LeadingNumber, so a missing label fails the EXPECT_NEAR
    // instead of crashing.
    return {};
}

double LeadingNumber(const QString& text)
{
    return text.section(QLatin1Char(' '), 0, 0).toDouble();
}

TEST_F(CliTest, MetricsFollowTheReadoutsWithTheWindowsLabels)
{
    // With --metrics the readouts still come first, followed by the metrics block.
    const CliRun run = runCli({"measure", kBenchSignal, "--fast", "--count", "65536", "--metrics"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("実効値: 0.433 Vrms\n")))
        << run.out.toStdString();
    // The block comes straight after the window-function label (Hanning by default) and begins by
    // classifying the input as a single tone.
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("窓関数=ハニング窓\n信号特性\n  信号: 単一トーン\n")));
    // Reading sine:1000:1.0 as a 1.0 V amplitude and noise:0.00002 as 20 µV rms gives
    // 20·log10(0.7071 / 0.00002) = 90.97 dB.
    EXPECT_NEAR(LeadingNumber(MetricsLine(run.out, QStringLiteral("SNR"))), 90.97, 0.5);
    // The harmonics at 0.001 and 0.000316 give sqrt(0.001² + 0.000316²) = 0.0010487, and 20·log10
    // of that is −59.59 dB.
    EXPECT_NEAR(LeadingNumber(MetricsLine(run.out, QStringLiteral("THD (2～9次)"))), -59.59, 0.5);
    EXPECT_NEAR(LeadingNumber(MetricsLine(run.out, QStringLiteral("SINAD"))), 59.59, 0.5);
    EXPECT_NEAR(LeadingNumber(MetricsLine(run.out, QStringLiteral("ENOB (有効ビット数)"))), 10.93,
                0.1);
    const QString density = MetricsLine(run.out, QStringLiteral("ノイズ密度"));
    EXPECT_TRUE(density.endsWith(QStringLiteral(" nV/√Hz"))) << density.toStdString();
    // 20 µV spread over the 15625 Hz Nyquist band gives 20e-6 / sqrt(15625) = 160 nV/√Hz; a 6 %
    // tolerance is allowed.
    EXPECT_NEAR(LeadingNumber(density), 160.0, 160.0 * 0.06);
    // For a tone the effective-resolution figure does not apply and shows the full-width dash.
    EXPECT_EQ(MetricsLine(run.out, QStringLiteral("実効分解能")), QStringLiteral("－"));

    const CliRun dc = runCli({"measure", "--emulated-unit=dc:0.1,noise:0.00002", "--fast",
                              "--count", "65536", "--metrics"});
    ASSERT_EQ(dc.exitCode, 0) << dc.err.toStdString();
    // For a DC input the roles swap: SNR shows the dash and effective resolution has a value.
    EXPECT_EQ(MetricsLine(dc.out, QStringLiteral("SNR")), QStringLiteral("－"));
    EXPECT_NEAR(LeadingNumber(MetricsLine(dc.out, QStringLiteral("実効分解能"))), 17.93, 0.1);
}

// --json: standard output holds one JSON object and nothing else, which Python's own parser
// reads; what does not apply is null.
TEST_F(CliTest, JsonOutputIsOneObjectAStandardParserReads)
{
    const CliRun run =
        runCli({"measure", kBenchSignal, "--fast", "--count", "16384", "--metrics", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A separate python3 process reads the tool's stdout from its stdin. json.load accepts only
    // one complete, standards-conforming document, with nothing else around it.
    QProcess python;
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import json, sys\n"
                        "d = json.load(sys.stdin)\n"
                        "m = d['metrics']\n"
                        "print(round(m['snr_db']), round(m['thd_db']), m['code_noise_rms'],"
                        " d['readouts']['peak_db_unit'])\n")});
    // A missing python3 fails the test rather than skipping it.
    ASSERT_TRUE(python.waitForStarted(10000)) << "python3 is needed to check the JSON output";
    python.write(run.out.toUtf8());
    // Closing the write channel gives Python end-of-file, without which json.load would keep
    // waiting.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Rounding 90.97 gives 91 and −59.59 gives −60. code_noise_rms is JSON null for a tone, which
    // Python prints as None.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()),
              QStringLiteral("91 -60 None dBV\n"));

    // The same text is parsed again with Qt to check values that Python only rounded or did not
    // print.
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonObject metrics = json.value(QStringLiteral("metrics")).toObject();
    EXPECT_NEAR(metrics.value(QStringLiteral("enob_bits")).toDouble(), 10.93, 0.1);
    // The same 160 nV/√Hz as the text output, here in plain volts per root hertz.
    EXPECT_NEAR(metrics.value(QStringLiteral("noise_density_v_per_rthz")).toDouble(), 160e-9,
                160e-9 * 0.06);
    EXPECT_NEAR(json.value(QStringLiteral("readouts"))
                    .toObject()
                    .value(QStringLiteral("rms_vrms"))
                    .toDouble(),
                0.433, 0.001);

    // Without --metrics only the readouts; a run that ends without data prints nothing.
    const CliRun readouts =
        runCli({"measure", kBenchSignal, "--fast", "--count", "1024", "--json"});
    // Without --metrics the object has readouts but no metrics key.
    const QJsonObject plain = QJsonDocument::fromJson(readouts.out.toUtf8()).object();
    EXPECT_TRUE(plain.contains(QStringLiteral("readouts")));
    EXPECT_FALSE(plain.contains(QStringLiteral("metrics")));
    const CliRun clipped = runCli({"measure", "--emulated-unit=sine:100:3.0", "--fast", "--count",
                                   "1024", "--metrics", "--json"});
    EXPECT_EQ(clipped.exitCode, 1);
    // A failed run prints nothing on stdout, not even an empty object.
    EXPECT_TRUE(clipped.out.isEmpty());
}

TEST_F(CliTest, CheckSettingsPrintsWhatItFound)
{
    // A settings file with only spsSel set.
    folder.write("s.prf", "Korvexini\r\nA:\r\nspsSel:5\r\nAEND:\r\nF:\r\nFEND:\r\nG:\r\nGEND:\r\n");
    const CliRun run = runCli({"check-settings", path("s.prf")});
    ASSERT_EQ(run.exitCode, 0);
    // check-settings prints the whole settings set with plain line feeds. Keys the file leaves
    // out, such as sinc3 and DataCountMax, appear with their defaults.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Korvexini\nA:\nspsSel:5\nsinc3:0\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("DataCountMax:262144\nGEND:\n")));
    EXPECT_TRUE(runCli({"--help"}).out.contains(QStringLiteral("korvex-cli measure")));
}

TEST(CliArguments, ParsesEachCommandsOptions)
{
    CliArguments parsed;
    QString error;
    // Parsing runs in-process here. The --name=value form is accepted as well as a separate value.
    ASSERT_TRUE(ParseCliArguments({"analyse", "a.DTA", "--fft=b.FFT"}, parsed, error));
    EXPECT_EQ(parsed.command, CliArguments::Command::Analyse);
    EXPECT_EQ(parsed.input, QStringLiteral("a.DTA"));
    EXPECT_EQ(parsed.fftFile, QStringLiteral("b.FFT"));
    EXPECT_FALSE(parsed.metrics || parsed.json);
    // Options may come before or after the input file.
    ASSERT_TRUE(ParseCliArguments({"analyse", "--json", "a.DTA", "--metrics"}, parsed, error));
    EXPECT_EQ(parsed.input, QStringLiteral("a.DTA"));
    EXPECT_TRUE(parsed.metrics && parsed.json);

    ASSERT_TRUE(
        ParseCliArguments({"measure", "--emulated-unit=dc:0.5", "--fast", "--rate", "3", "--filter",
                           "sinc3", "--channel", "1", "--count", "2048", "--metrics"},
                          parsed, error));
    EXPECT_TRUE(parsed.metrics);
    EXPECT_FALSE(parsed.json);
    EXPECT_TRUE(parsed.unit.emulated);
    // A single dc:0.5 term fills the first channel's DC level.
    EXPECT_EQ(parsed.unit.signal.channels[0].dcVolts, 0.5);
    EXPECT_EQ(parsed.rateIndex, 3);
    EXPECT_EQ(parsed.sinc3, true);
    EXPECT_EQ(parsed.channel, 1);
    EXPECT_EQ(parsed.count, 2048);

    // The --ref=value form for report.
    ASSERT_TRUE(ParseCliArguments(
        {"report", "a.DTA", "--landscape", "--pdf", "a.pdf", "--ref=r.DTA"}, parsed, error));
    EXPECT_EQ(parsed.command, CliArguments::Command::Report);
    EXPECT_EQ(parsed.input, QStringLiteral("a.DTA"));
    EXPECT_EQ(parsed.pdfFile, QStringLiteral("a.pdf"));
    EXPECT_EQ(parsed.refFile, QStringLiteral("r.DTA"));
    EXPECT_TRUE(parsed.landscape);
    // A Japanese file name can be written in code page 932, so it is accepted. This parse also
    // resets the landscape flag left set by the previous parse into the same object.
    ASSERT_TRUE(ParseCliArguments({"report", "a.DTA", "--pdf", "計測データ.pdf"}, parsed, error));
    EXPECT_FALSE(parsed.landscape);

    // Each of these must fail: missing --pdf or input, an unknown option, a name outside code page
    // 932, zero or two inputs, a lone --fast, channel 2, a count of 3000, an unknown filter, a
    // missing value, and an unknown command.
    const QStringList refused[] = {
        {"report", "a.DTA"},
        {"report", "--pdf", "a.pdf"},
        {"report", "a.DTA", "--pdf", "a.pdf", "--portrait"},
        {"report", "a.DTA", "--pdf", "보고서.pdf"},
        {"analyse"},
        {"analyse", "a.DTA", "b.DTA"},
        {"measure", "--fast"},
        {"measure", "--channel", "2"},
        {"measure", "--count", "3000"},
        {"measure", "--filter", "sinc4"},
        {"measure", "--rate"},
        {"check-settings"},
        {"plot"},
    };
    for (const QStringList& arguments : refused)
        EXPECT_FALSE(ParseCliArguments(arguments, parsed, error))
            << arguments.join(' ').toStdString();
}

TEST(CliArguments, TheEmulatedUnitSwitchIsTakenAsTheWindowTakesIt)
{
    // The bare switch, an empty value, a valid spec and two malformed specs are each given to both
    // parsers.
    for (const char* argument : {"--emulated-unit", "--emulated-unit=", "--emulated-unit=dc:0.5",
                                 "--emulated-unit=sine:x", "--emulated-unit=dc:1;dc:2;dc:3"}) {
        ProgramArguments window;
        QString windowError;
        const bool windowTakes =
            ParseProgramArguments({"korvex", QString::fromLatin1(argument)}, window, windowError);
        CliArguments parsed;
        QString cliError;
        const bool cliTakes =
            ParseCliArguments({"measure", QString::fromLatin1(argument)}, parsed, cliError);
        // The tool and the main window must agree on accepting each spec and produce identical
        // error text.
        EXPECT_EQ(cliTakes, windowTakes) << argument;
        EXPECT_EQ(cliError, windowError) << argument;
        // A refused spec names the switch exactly once; the tool adds no second prefix of its own.
        EXPECT_EQ(cliError.count(QStringLiteral("--emulated-unit:")), windowTakes ? 0 : 1)
            << argument;
    }
}

TEST_F(CliTest, UnusableArgumentsAreRefusedBeforeAnythingRuns)
{
    // A malformed signal spec is refused as usage, exit 2, before any unit is set up.
    const CliRun badSignal = runCli({"measure", "--emulated-unit=sine:x", "--fast"});
    EXPECT_EQ(badSignal.exitCode, 2);
    EXPECT_TRUE(badSignal.err.startsWith(QStringLiteral("korvex-cli: --emulated-unit: ")))
        << badSignal.err.toStdString();
    EXPECT_EQ(badSignal.err.count(QStringLiteral("--emulated-unit:")), 1);
    EXPECT_EQ(runCli({"measure", "--emulated-unit=", "--fast"}).exitCode, 2);

    // The files hold their own names in code page 932, which has no ü and no €.
    const CliRun umlaut = runCli(
        {"measure", "--emulated-unit", "--fast", "--count", "1024", "--out", path("jürgen.DTA")});
    EXPECT_EQ(umlaut.exitCode, 2);
    EXPECT_TRUE(umlaut.err.contains(QStringLiteral("--out: \"%1\"").arg(path("jürgen.DTA"))))
        << umlaut.err.toStdString();
    // x.DTA exists and is empty, so any refusal here can only come from the --fft name.
    folder.write("x.DTA", "");
    EXPECT_EQ(runCli({"analyse", path("x.DTA"), "--fft", path("€.FFT")}).exitCode, 2);
    // Nor a name too long for the line that holds it: it would be read back cut.
    const QString longName = folder.path(QString(250, QLatin1Char('x')) + QStringLiteral(".DTA"));
    const CliRun tooLong =
        runCli({"measure", "--emulated-unit", "--fast", "--count", "1024", "--out", longName});
    EXPECT_EQ(tooLong.exitCode, 2);
    EXPECT_TRUE(tooLong.err.contains(QStringLiteral("too long"))) << tooLong.err.toStdString();
    // Only x.DTA remains, so none of the refused runs created a file.
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files), QStringList{"x.DTA"});
}

TEST_F(CliTest, OnlyTheFilesNamedOnTheCommandLineAreWritten)
{
    // The settings file asks for an automatic save over a file of the user's.
    const QString victim = folder.write("victim.DTA", "keep\r\n");
    // The settings file turns on the automatic save and names victim.DTA as its target.
    folder.write("s.prf", "Korvexini\r\nA:\r\nAEND:\r\nF:\r\nfSaveDataFile:1\r\n"
                          "DataFileName:" +
                              victim.toUtf8() +
                              "\r\nFEND:\r\nG:\r\n"
                              "DataCountSel:0\r\nDataCountMax:1024\r\nGEND:\r\n");
    // No --out is given, so the tool has no file it may write.
    const CliRun run =
        runCli({"measure", "--emulated-unit", "--fast", "--settings", path("s.prf")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The victim keeps its contents and no other file appears, so the settings file's save request
    // is ignored.
    EXPECT_EQ(folder.read("victim.DTA"), QByteArray("keep\r\n"));
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files), (QStringList{"s.prf", "victim.DTA"}));
}

TEST_F(CliTest, ARefusedFileGetsTheMessageThenWhereAndWhy)
{
    const QString settings = folder.write(
        "s.prf", "Korvexini\r\nA:\r\nspsSel:17\r\nAEND:\r\nF:\r\nFEND:\r\nG:\r\nGEND:\r\n");
    const CliRun checked = runCli({"check-settings", settings});
    EXPECT_EQ(checked.exitCode, 1);
    // The program's general message comes first, then the tool's line giving the file, the line
    // number inside it (spsSel:17 is its third line), the key, the accepted range and the value
    // found.
    EXPECT_EQ(checked.err, QStringLiteral("Korvex: 設定ファイルの内容が正しくありませんでした\n"
                                          "korvex-cli: %1: line 3, \"spsSel:\": an integer "
                                          "0..16 is expected (found \"17\")\n")
                               .arg(settings));
    // measure reads the same settings file and must refuse it with exactly the same two lines.
    const CliRun measured = runCli({"measure", "--emulated-unit", "--settings", settings});
    EXPECT_EQ(measured.exitCode, 1);
    EXPECT_EQ(measured.err, checked.err);

    const QString data = folder.write("d.DTA", "DataFile:Korvex\r\nA:\r\nAEND:\r\nF:\r\n"
                                               "FEND:\r\nG:\r\nGEND:\r\nD:\r\nad_dnum:1000\r\n");
    const CliRun analysed = runCli({"analyse", data});
    EXPECT_EQ(analysed.exitCode, 1);
    // ad_dnum:1000 is the file's ninth line. 1000 is not one of the power-of-two counts from 1024
    // to 262144.
    EXPECT_EQ(analysed.err,
              QStringLiteral("Korvex: データファイルの内容が正しくありませんでした\n"
                             "korvex-cli: %1: line 9, \"ad_dnum:\": one of 1024, 2048, 4096, ... "
                             "262144 is expected (found \"1000\")\n")
                  .arg(data));
    // A file that does not exist gets its name and "cannot be opened".
    const CliRun missing = runCli({"analyse", path("none.DTA")});
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none.DTA: cannot be opened")))
        << missing.err.toStdString();
}

TEST_F(CliTest, AFileSizeLimitFailsTheSaveWithItsMessageAndLeavesNoFile)
{
    QProcess shell;
    // In bash, ulimit -f 16 caps written files at 16 KiB, which 4096 samples exceed. exec makes
    // the shell's exit status the tool's own. KORVEX_CLI is the tool's path.
    shell.start(QStringLiteral("bash"),
                {"-c", QStringLiteral("ulimit -f 16; exec \"%1\" measure --emulated-unit --fast "
                                      "--count 4096 --out \"%2\"")
                           .arg(QStringLiteral(KORVEX_CLI), path("x.DTA"))});
    ASSERT_TRUE(shell.waitForFinished(60000));
    // NormalExit shows the tool was not ended by the file-size signal. It ran on to report the
    // failed save.
    EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(shell.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(shell.readAllStandardError())
                    .contains(QStringLiteral("データ保存できませんでした")));
    // The partly written file must not be left behind.
    EXPECT_TRUE(QDir(folder.root()).entryList(QDir::Files).isEmpty());
}

// The tool and the window must read a data file to the same readouts.
TEST_F(CliTest, AnalyseReproducesTheMainWindowsReadouts)
{
    WindowBesideTheTool beside(DefaultEmulatedSignal(), folder.root());
    ASSERT_TRUE(beside.started());
    // A window function and correction other than the defaults, so the saved file must carry them
    // for the readouts to match.
    beside.window->state().settings.whichWindowFunc = 3;
    beside.window->state().settings.fWinFuncAdjust = 1;
    ASSERT_TRUE(beside.measuredAndSaved(16384));
    const TFormMain& window = *beside.window;

    const CliRun analysed = runCli({"analyse", path("w.DTA")});
    ASSERT_EQ(analysed.exitCode, 0);
    // The expected text is built from the window's own edit boxes and unit labels, in the order
    // the tool prints them.
    const QString expected =
        QStringLiteral("実効値: %1 %2\nピーク成分: %3 %4 / %5 %6 / %7 Hz\n")
            .arg(window.EditRMS->text(), window.LabelRMS->text(), window.EditPeakVolt->text(),
                 window.LabelPeakVolt->text(), window.EditPeakdB->text(),
                 window.LabelPeakdB->text(), window.EditPeakHz->text());
    EXPECT_TRUE(analysed.out.startsWith(expected)) << analysed.out.toStdString();
}

// The signal-characteristics window and the tool show the same figures for the same data:
// the window's own measurement, and the data file it saved read back by the tool.
TEST_F(CliTest, TheMetricsWindowAndTheToolShowTheSameFigures)
{
    EmulatedSignal signal;
    QString error;
    // The spec after the '=' is the same bench signal the tool is given.
    ASSERT_TRUE(
        ParseEmulatedSignal(QString::fromLatin1(kBenchSignal).section('=', 1), signal, error));
    WindowBesideTheTool beside(signal, folder.root());
    ASSERT_TRUE(beside.started());
    // The metrics window is opened before measuring so it computes its figures from this
    // measurement.
    beside.window->MenuMeasureMetrics->trigger();
    ASSERT_TRUE(beside.measuredAndSaved(16384));
    // The metrics window is found as a child of the main window.
    const TFormMetrics* metrics = beside.window->findChild<TFormMetrics*>();
    ASSERT_NE(metrics, nullptr);

    const CliRun measured =
        runCli({"measure", kBenchSignal, "--fast", "--count", "16384", "--metrics"});
    const CliRun analysed = runCli({"analyse", path("w.DTA"), "--metrics"});
    ASSERT_EQ(measured.exitCode, 0);
    ASSERT_EQ(analysed.exitCode, 0);
    // The window's name and value labels, rebuilt in the tool's "  name: value" form.
    QString block = QStringLiteral("信号特性\n");
    for (size_t i = 0; i < metrics->LabelNames.size(); ++i)
        block += QStringLiteral("  %1: %2\n")
                     .arg(metrics->LabelNames[i]->text(), metrics->LabelValues[i]->text());
    // Both a fresh measurement of the same signal and the window's own saved file must end with
    // exactly this block.
    EXPECT_TRUE(measured.out.endsWith(block)) << measured.out.toStdString() << block.toStdString();
    EXPECT_TRUE(analysed.out.endsWith(block)) << analysed.out.toStdString();
}

TEST_F(CliTest, ReportWritesAOnePagePdfOnA4)
{
    ASSERT_EQ(
        runCli({"measure", "--emulated-unit", "--fast", "--count", "4096", "--out", path("x.DTA")})
            .exitCode,
        0);
    ASSERT_EQ(runCli({"measure", "--emulated-unit=sine:440:0.5", "--fast", "--count", "16384",
                      "--out", path("r.DTA")})
                  .exitCode,
              0);
    // Without --landscape the page is portrait, and report prints nothing on stdout.
    const CliRun portrait = runCli({"report", path("x.DTA"), "--pdf", path("x.pdf")});
    ASSERT_EQ(portrait.exitCode, 0) << portrait.err.toStdString();
    EXPECT_TRUE(portrait.out.isEmpty());
    const QString info = test::PdfInfo(path("x.pdf"));
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           1\n")));
    // 595 × 842 points is A4 portrait.
    EXPECT_TRUE(info.contains(QStringLiteral("Page size:       595 x 842 pts (A4)")));
    const QString text = test::PdfText(path("x.pdf"));
    // 20·log10(0.352373) = −9.06 dBV. 999.451 Hz is bin 131 at 31250 / 4096 = 7.629 Hz per bin.
    for (const QString& line :
         {QStringLiteral("< Korvex >"), QStringLiteral("データ数：4096"),
          QStringLiteral("ピーク値[mVrms]：352.373"), QStringLiteral("ピーク値[dBV]：-9.06"),
          QStringLiteral("ピーク値[Hz]：999.451"), QStringLiteral("ファイル名：") + path("x.DTA")})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();

    // Landscape, with a reference drawn over the measurement; the file is replaced.
    const CliRun landscape = runCli(
        {"report", path("x.DTA"), "--pdf", path("x.pdf"), "--landscape", "--ref", path("r.DTA")});
    ASSERT_EQ(landscape.exitCode, 0) << landscape.err.toStdString();
    // Landscape swaps the page to 842 × 595, and the new run replaces the earlier x.pdf.
    EXPECT_TRUE(
        test::PdfInfo(path("x.pdf")).contains(QStringLiteral("Page size:       842 x 595 pts")));
    EXPECT_TRUE(test::PdfText(path("x.pdf")).contains(QStringLiteral("データ数：4096")));
}

// A line feed or carriage return in a name would split the line that records it.
TEST_F(CliTest, NamesWithControlCharactersAreRefused)
{
    // x.DTA exists, so analyse and report fail only on the output name.
    folder.write("x.DTA", "");
    const struct
    {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"measure", "--emulated-unit", "--fast", "--count", "1024", "--out", path("lf\nx.DTA")},
         QStringLiteral("--out: \"%1\" has control characters (\\x0a)").arg(path("lf\\x0ax.DTA"))},
        {{"analyse", path("x.DTA"), "--fft", path("cr\rx.FFT")},
         QStringLiteral("--fft: \"%1\" has control characters (\\x0d)").arg(path("cr\\x0dx.FFT"))},
        {{"report", path("x.DTA"), "--pdf", path("tab\tx\ny.pdf")},
         QStringLiteral("--pdf: \"%1\" has control characters (\\x09\\x0a)")
             .arg(path("tab\\x09x\\x0ay.pdf"))},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.message.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // Only x.DTA remains, so each refusal came before any file was written.
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files), QStringList{"x.DTA"});
}

// The PDF's temporary has a short name of its own: any name the file system takes is written.
TEST_F(CliTest, ReportWritesAPdfWhoseNameTakesTheWholeNameLimit)
{
    ASSERT_EQ(
        runCli({"measure", "--emulated-unit", "--fast", "--count", "1024", "--out", path("x.DTA")})
            .exitCode,
        0);
    // 251 characters plus ".pdf" makes 255, the usual longest file name on Linux file systems.
    const QString name = QString(251, QLatin1Char('r')) + QStringLiteral(".pdf");
    const CliRun run = runCli({"report", path("x.DTA"), "--pdf", folder.path(name)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Hidden files are listed too, so a leftover temporary file would show up here.
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{name, QStringLiteral("x.DTA")}));
}

TEST_F(CliTest, ReportRefusesUnusableNamesAndReportsFailures)
{
    ASSERT_EQ(
        runCli({"measure", "--emulated-unit", "--fast", "--count", "1024", "--out", path("x.DTA")})
            .exitCode,
        0);
    const QString korean = folder.path(QStringLiteral("보고서.pdf"));
    // A Korean name cannot be written in code page 932, so it is a usage error and no file is
    // created.
    const CliRun refused = runCli({"report", path("x.DTA"), "--pdf", korean});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("code page 932"))) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(korean));

    // A folder that does not exist fails only when the page is printed, so this is exit 1 with the
    // program's print-failure message.
    const CliRun noFolder = runCli({"report", path("x.DTA"), "--pdf", path("missing/x.pdf")});
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_TRUE(noFolder.err.contains(QStringLiteral("印刷できませんでした")));

    folder.write("bad.DTA", "DataFile:Korvex\r\n");
    const CliRun damaged = runCli({"report", path("bad.DTA"), "--pdf", path("y.pdf")});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(
        damaged.err.contains(QStringLiteral("データファイルの内容が正しくありませんでした")));
    const CliRun damagedRef =
        runCli({"report", path("x.DTA"), "--pdf", path("y.pdf"), "--ref", path("bad.DTA")});
    EXPECT_EQ(damagedRef.exitCode, 1);
    // A damaged reference fails the whole report, and no PDF is left behind.
    EXPECT_FALSE(QFileInfo::exists(path("y.pdf")));
}

// The tool prints the page the window prints for the same data.
TEST_F(CliTest, ReportPrintsThePageTheWindowPrints)
{
    WindowBesideTheTool beside(DefaultEmulatedSignal(), folder.root());
    ASSERT_TRUE(beside.started());
    // Turning on fSig_Volt changes what the window prints, and the saved file must carry that to
    // the tool.
    beside.window->state().settings.fSig_Volt = 1;
    ASSERT_TRUE(beside.measuredAndSaved(8192));
    const QString windowPdf = path("window.pdf");
    // Instead of a dialog, the window's printer is set to write a PDF file.
    beside.prompt.answerPrinter([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(windowPdf);
    });
    beside.window->MenuFilePrint->trigger();
    ASSERT_TRUE(QFileInfo::exists(windowPdf));

    const CliRun run = runCli({"report", path("w.DTA"), "--pdf", path("cli.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(test::PdfText(path("cli.pdf")), test::PdfText(windowPdf));
    // The pages are rendered with 50 passed to PdfPicture and compared byte for byte with the
    // window's rendering.
    const QByteArray picture = test::PdfPicture(path("cli.pdf"), 50);
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_TRUE(picture == test::PdfPicture(windowPdf, 50));
}

} // namespace
} // namespace korvex
