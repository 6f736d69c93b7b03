// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowOnEmulatedUnit.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>

namespace korvex {
namespace {

using test::PixelsOf;
using test::WindowPicture;

// Red is counted in both graph images after a settings load, which is expected to leave none of
// it.
const QRgb kRed = qRgb(0xFF, 0, 0);
// The caption both file dialogs are expected to get; its part after the bar is also the pattern
// they are expected to get as their text.
const QString kSettingsFilter = QStringLiteral("設定 ファイル (*.prf)|*.prf");
// The message expected, with an error icon, for every settings file that is refused; the later
// checks match its last two characters to find any such message.
const QString kInvalid = QStringLiteral("設定ファイルの内容が正しくありませんでした");

// Every setting away from its default, inside the ranges a settings file accepts.
AnalysisSettings otherSettings()
{
    AnalysisSettings s;
    s.fWaveGraph = 0;
    s.fSig_Volt = 1;
    s.fWinFuncAdjust = 1;
    s.fDCCut_FFT = 0;
    s.fDCCut_SigGraph = 1;
    s.fLogGraph = 0;
    s.fAbsoGraph = 1;
    s.index_FreqS = 3;
    s.index_FreqE = 12;
    s.index_dB_max = 4;
    s.index_dB_min = 14;
    s.whichWindowFunc = 3;
    s.PenColorGraph = 0x00123456;
    s.PenColorMainAxis = 0x00ABCDEF;
    s.PenColorSubAxis = 0x00010203;
    s.PenColorRefGraph = 0x00FEDCBA;
    s.DataCountSel = 3;
    s.DataCountMax = 8192;
    return s;
}

// The fixture's helpers queue the file-dialog answer before triggering the command, because the
// dialog is asked inside the trigger.
class SettingsFileMenu : public test::WindowOnEmulatedUnit
{
protected:
    void saveSettings(const QString& answer)
    {
        // The answer has no extension; the save adds ".prf", so "my.folder/setup" becomes
        // "my.folder/setup.prf".
        answerAndTrigger(answer, window->MenuSaveSettingFile);
    }
    void loadSettings(const QString& path) { answerAndTrigger(path, window->MenuOpenSettingFile); }
};

TEST_F(SettingsFileMenu, SavingAndLoadingRoundTripsEverySetting)
{
    TMeasureState& s = window->state();
    const AnalysisSettings chosen = otherSettings();
    // The path holds a colon, non-ASCII characters and a folder, and the time holds spaces and
    // slashes; all must come back unchanged.
    const AutoSaveSettings autoSave{1, QStringLiteral("/data/計測:1/run.DTA"),
                                    QStringLiteral("2026/01/02 3:04:05")};
    const AdUnitSettings unit{7, true, 1};
    s.settings = chosen;
    s.autoSave = autoSave;
    s.adSettingsEdit = unit;
    // Cleared so that the check on adSettings after loading shows the load sets it from the file.
    s.adSettings = AdUnitSettings{}; // the settings of the present data are not the ones saved

    // The dot of the folder does not keep the file from its extension.
    QDir(folder.root()).mkdir(QStringLiteral("my.folder"));
    saveSettings(folder.path(QStringLiteral("my.folder/setup")));
    // Only the save dialog is shown, as no file of that name exists yet to ask about.
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].kind, QStringLiteral("save"));
    EXPECT_EQ(prompt.shown()[0].caption, kSettingsFilter);
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("*.prf"));
    EXPECT_EQ(prompt.shown()[0].dialogTitle, QStringLiteral("設定ファイルを保存"));
    const QString saved = folder.path(QStringLiteral("my.folder/setup.prf"));
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_TRUE(folder.read(QStringLiteral("my.folder/setup.prf")).startsWith("Korvexini\r\n"));

    // Back to defaults, so the equality checks below can pass only if the loaded values were
    // applied.
    s.settings = AnalysisSettings{};
    s.autoSave = AutoSaveSettings{};
    s.adSettingsEdit = AdUnitSettings{};
    loadSettings(saved);
    EXPECT_EQ(prompt.shown().back().kind, QStringLiteral("open"));
    EXPECT_EQ(prompt.shown().back().caption, kSettingsFilter);
    EXPECT_EQ(prompt.shown().back().text, QStringLiteral("*.prf"));
    EXPECT_EQ(prompt.shown().back().dialogTitle, QStringLiteral("設定ファイルを開く"));
    EXPECT_EQ(s.settings, chosen);
    EXPECT_EQ(s.autoSave, autoSave);
    EXPECT_EQ(s.adSettingsEdit, unit);
    EXPECT_EQ(s.adSettings, unit);
    // Automatic saving names its file in the title; the graphs follow the new layout.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : run.DTA"));
    // otherSettings sets fWaveGraph to 0, and the waveform graph is expected to be hidden after
    // the load.
    EXPECT_FALSE(window->PaintBox3->isVisible());
    EXPECT_EQ(window->PaintBox1->geometry().top(), 16);
    EXPECT_EQ(prompt.texts().filter(QStringLiteral("でした")).size(), 0);
}

TEST_F(SettingsFileMenu, LoadingDropsTheDataAndTheReference)
{
    measure();
    saveAs(folder.path(QStringLiteral("run")));
    loadReference(folder.path(QStringLiteral("run.DTA")));
    saveSettings(folder.path(QStringLiteral("setup")));
    // Asserted before the load so the later false refPresent shows the load dropped it.
    ASSERT_TRUE(window->state().refPresent);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : run.DTA"));
    // Cleared so the checks below see only what loading showed.
    prompt.clear();

    loadSettings(folder.path(QStringLiteral("setup.prf")));
    const TMeasureState& s = window->state();
    EXPECT_TRUE(prompt.texts().filter(QStringLiteral("でした")).isEmpty());
    EXPECT_FALSE(s.dataPresent);
    EXPECT_FALSE(s.refPresent);
    EXPECT_FALSE(s.dataSaved);
    EXPECT_EQ(PixelsOf(spectrumImage(), kRed), 0);
    EXPECT_EQ(PixelsOf(waveImage(), kRed), 0);
    EXPECT_EQ(window->EditRMS->text(), QStringLiteral("---"));
    EXPECT_EQ(window->EditPeakVolt->text(), QStringLiteral("---"));
    EXPECT_TRUE(panel(1).isEmpty());
    EXPECT_TRUE(panel(2).isEmpty());
    // The saved data went without a question; without automatic saving no file is named.
    EXPECT_TRUE(prompt.texts().filter(QStringLiteral("破棄")).isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : 無題"));
    // The data file in use is the one the settings file names.
    EXPECT_EQ(s.autoSave.DataFileName, folder.path(QStringLiteral("run.DTA")));
}

TEST_F(SettingsFileMenu, SavingOverAFileAsksFirst)
{
    // The existing file is left as "old\r\n" while the first save's question is answered the
    // prompt's default way.
    const QString path = folder.write(QStringLiteral("setup.prf"), "old\r\n");
    saveSettings(path);
    ASSERT_EQ(prompt.shown().size(), 2u);
    EXPECT_EQ(prompt.shown()[1].kind, QStringLiteral("yesno"));
    EXPECT_EQ(prompt.shown()[1].caption, QStringLiteral("Korvex"));
    EXPECT_EQ(prompt.shown()[1].text, QStringLiteral("同名のファイル：") + path +
                                          QStringLiteral("があります。\n上書きしますか"));
    EXPECT_EQ(folder.read(QStringLiteral("setup.prf")), QByteArray("old\r\n"));

    // Only after this does the question get a yes, so the second save replaces the file.
    prompt.answerYes(true);
    saveSettings(path);
    EXPECT_TRUE(folder.read(QStringLiteral("setup.prf")).startsWith("Korvexini\r\n"));
}

TEST_F(SettingsFileMenu, AFileThatCannotBeTakenChangesNothing)
{
    measure();
    saveSettings(folder.path(QStringLiteral("good")));
    const QByteArray good = folder.read(QStringLiteral("good.prf"));
    // Asserted so the replace below really changes the file; a missing line would make replace do
    // nothing and the file would load.
    ASSERT_TRUE(good.contains("\r\nindex_dB_max:2\r\n"));
    QByteArray badRange = good;
    badRange.replace("\r\nindex_dB_max:2\r\n", "\r\nindex_dB_max:12\r\n"); // top below bottom
    QByteArray badValue = good;
    badValue.replace("\r\nspsSel:16\r\n", "\r\nspsSel:17\r\n");
    const AnalysisSettings settings = window->state().settings;
    const WindowPicture before = picture();
    prompt.clear();

    // Three files written in turn to the same name: a dB range whose top is below its bottom, a
    // refused spsSel value, and a header line with a trailing space.
    for (const QByteArray& bad : {badRange, badValue, QByteArray("Korvexini \r\n")}) {
        loadSettings(folder.write(QStringLiteral("bad.prf"), bad));
        EXPECT_EQ(prompt.shown().back().text, kInvalid);
        EXPECT_EQ(prompt.shown().back().icon, PromptIcon::Error);
    }
    // After all three refusals the settings, the data and every pixel and readout are as before.
    EXPECT_EQ(window->state().settings, settings);
    EXPECT_TRUE(window->state().dataPresent);
    expectSamePicture(picture(), before);
}

TEST_F(SettingsFileMenu, AFailedWriteWarnsAndACancelChangesNothing)
{
    {
        // The limit holds only inside this block, so the later checks and saves run without it.
        test::FileSizeLimit full(100);
        saveSettings(folder.path(QStringLiteral("setup")));
    }
    ASSERT_EQ(prompt.shown().size(), 2u);
    EXPECT_EQ(prompt.shown()[1].text, QStringLiteral("初期設定ファイルを保存できませんでした"));
    EXPECT_EQ(prompt.shown()[1].icon, PromptIcon::Warning);
    // The failed write leaves no partial file behind.
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("setup.prf"))));

    prompt.clear();
    const AnalysisSettings settings = window->state().settings;
    // No answer is queued after clear, so both dialogs return nothing and each command stops
    // there.
    window->MenuSaveSettingFile->trigger();
    window->MenuOpenSettingFile->trigger();
    EXPECT_EQ(prompt.shown().size(), 2u); // the two dialogs, nothing else
    EXPECT_EQ(window->state().settings, settings);
}

} // namespace
} // namespace korvex
