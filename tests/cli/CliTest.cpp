#include "app/TFormMain.h"
#include "cli/CliArguments.h"
#include "support/EventLoop.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/EmulatorClock.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvex {
namespace {

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(KORVEX_CLI), arguments);
    CliRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

class CliTest : public ::testing::Test
{
protected:
    QString path(const char* name) const { return folder.path(QString::fromLatin1(name)); }
    test::TempFolder folder;
};

TEST_F(CliTest, MeasureWritesFilesThatAnalyseReadsBackToTheSameReadouts)
{
    const CliRun measured =
        runCli({"measure", "--emulated-unit", "--fast", "--count", "4096", "--out",
                path("x.DTA"), "--fft", path("x.FFT")});
    ASSERT_EQ(measured.exitCode, 0) << measured.err.toStdString();
    EXPECT_TRUE(measured.out.startsWith(QStringLiteral("実効値: 0.433 Vrms\n")))
        << measured.out.toStdString();
    EXPECT_TRUE(measured.out.contains(QStringLiteral("Δｆ= 7.629Hz / 絶対値[dBV] 表示")));

    const CliRun analysed = runCli({"analyse", path("x.DTA")});
    ASSERT_EQ(analysed.exitCode, 0) << analysed.err.toStdString();
    EXPECT_EQ(analysed.out, measured.out);
    EXPECT_TRUE(folder.read("x.FFT").contains("fftnum:2047\r\n"));
    EXPECT_TRUE(folder.read("x.DTA").contains("ad_dnum:4096\r\n"));
}

TEST_F(CliTest, MeasureTakesItsSettingsFromTheOptionsAndASettingsFile)
{
    folder.write("s.prf", "Korvexini\r\nA:\r\nspsSel:12\r\nAEND:\r\nF:\r\nFEND:\r\nG:\r\n"
                          "whichWindowFunc:0\r\nfAbsoGraph:0\r\nDataCountSel:0\r\n"
                          "DataCountMax:1024\r\nGEND:\r\n");
    const CliRun run = runCli({"measure", "--emulated-unit=sine:500:0.5", "--fast", "--settings",
                            path("s.prf"), "--filter", "sinc3", "--out", path("y.DTA")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // 2604 samples per second over 1024 samples, relative dB, rectangular window.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Δｆ= 2.543Hz / 相対値[dB] 表示 / "
                                                "窓関数=矩形波窓(補正なし)")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral(" / 0.00 dB / "))) << run.out.toStdString();
    const QByteArray file = folder.read("y.DTA");
    EXPECT_TRUE(file.contains("spsSel:12\r\nsinc3:1\r\n"));
    EXPECT_TRUE(file.contains("ad_dnum:1024\r\n"));
}

TEST_F(CliTest, FailuresGiveTheProgramsMessagesAndExitCodeOne)
{
    const CliRun noUnit = runCli({"measure", "--count", "1024"});
    EXPECT_EQ(noUnit.exitCode, 1);
    EXPECT_TRUE(noUnit.err.contains(QStringLiteral("KVX2200Mが見つかりませんでした")));

    const CliRun clipped =
        runCli({"measure", "--emulated-unit=sine:100:3.0", "--fast", "--count", "1024"});
    EXPECT_EQ(clipped.exitCode, 1);
    EXPECT_TRUE(clipped.err.contains(QStringLiteral("入力信号レベルが適正範囲からはずれています")));
    EXPECT_TRUE(clipped.out.isEmpty());

    folder.write("bad.DTA", "DataFile:Korvex\r\n");
    const CliRun damaged = runCli({"analyse", path("bad.DTA")});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.contains(QStringLiteral("データファイルの内容が正しくありませんでした")));

    const CliRun badSettings = runCli({"check-settings", path("bad.DTA")});
    EXPECT_EQ(badSettings.exitCode, 1);
    EXPECT_TRUE(badSettings.err.contains(QStringLiteral("設定ファイルの内容が正しくありませんでした")));

    const CliRun usage = runCli({"measure", "--rate", "17"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains(QStringLiteral("--rate")));
}

TEST_F(CliTest, CheckSettingsPrintsWhatItFound)
{
    folder.write("s.prf", "Korvexini\r\nA:\r\nspsSel:5\r\nAEND:\r\nF:\r\nFEND:\r\nG:\r\nGEND:\r\n");
    const CliRun run = runCli({"check-settings", path("s.prf")});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Korvexini\nA:\nspsSel:5\nsinc3:0\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("DataCountMax:262144\nGEND:\n")));
    EXPECT_TRUE(runCli({"--help"}).out.contains(QStringLiteral("korvex-cli measure")));
}

TEST(CliArguments, ParsesEachCommandsOptions)
{
    CliArguments parsed;
    QString error;
    ASSERT_TRUE(ParseCliArguments({"analyse", "a.DTA", "--fft=b.FFT"}, parsed, error));
    EXPECT_EQ(parsed.command, CliArguments::Command::Analyse);
    EXPECT_EQ(parsed.input, QStringLiteral("a.DTA"));
    EXPECT_EQ(parsed.fftFile, QStringLiteral("b.FFT"));

    ASSERT_TRUE(ParseCliArguments({"measure", "--emulated-unit=dc:0.5", "--fast", "--rate", "3",
                                   "--filter", "sinc3", "--channel", "1", "--count", "2048"},
                                  parsed, error));
    EXPECT_TRUE(parsed.emulatedUnit);
    EXPECT_EQ(parsed.emulatedSignal, QStringLiteral("dc:0.5"));
    EXPECT_EQ(parsed.rateIndex, 3);
    EXPECT_EQ(parsed.sinc3, true);
    EXPECT_EQ(parsed.channel, 1);
    EXPECT_EQ(parsed.count, 2048);

    const QStringList refused[] = {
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
        EXPECT_FALSE(ParseCliArguments(arguments, parsed, error)) << arguments.join(' ').toStdString();
}

// The tool and the window must read a data file to the same readouts.
TEST_F(CliTest, AnalyseReproducesTheMainWindowsReadouts)
{
    test::RecordingPrompt prompt;
    TestClock clock;
    clock.setStepPerReading(5'000'000);
    EmulatedFtDriver driver(DefaultEmulatedSignal(), clock);
    MainWindowOptions options;
    options.settingsPath = path("Korvexini.prf");
    TFormMain window(driver, options);
    ASSERT_TRUE(test::RunEventLoopUntil([&] { return !window.state().firstIdle; }, 5000));
    window.state().settings.DataCountMax = 16384;
    window.state().settings.whichWindowFunc = 3;
    window.state().settings.fWinFuncAdjust = 1;
    window.state().autoSave.fSaveDataFile = 1;
    window.state().autoSave.DataFileName = path("w.DTA");
    window.MeasureStartBtn->click();
    ASSERT_TRUE(test::RunEventLoopUntil([&] { return !window.state().measuring; }, 30000));
    ASSERT_TRUE(window.state().dataSaved);

    const CliRun analysed = runCli({"analyse", path("w.DTA")});
    ASSERT_EQ(analysed.exitCode, 0);
    const QString expected =
        QStringLiteral("実効値: %1 %2\nピーク成分: %3 %4 / %5 %6 / %7 Hz\n")
            .arg(window.EditRMS->text(), window.LabelRMS->text(), window.EditPeakVolt->text(),
                 window.LabelPeakVolt->text(), window.EditPeakdB->text(),
                 window.LabelPeakdB->text(), window.EditPeakHz->text());
    EXPECT_TRUE(analysed.out.startsWith(expected)) << analysed.out.toStdString();
}

} // namespace
} // namespace korvex
