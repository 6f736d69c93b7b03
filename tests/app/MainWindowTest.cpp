// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusBar.h"
#include "app/TFormMain.h"
#include "graphs/PaintBox.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/EmulatorClock.h"
#include "unit_link/TFormAmpSetting.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <new>

namespace korvex {
namespace {

// Each test gets its own prompt recorder, temporary settings folder, test clock and emulated
// driver. The clock is declared before the driver, so it exists when the driver is built on it.
class MainWindowTest : public ::testing::Test
{
protected:
    // Points the settings file into the temporary folder. beforeCreate is called with the name of
    // each owned object as the window builds it, which lets tests record the order or throw.
    MainWindowOptions options(std::function<void(const QString&)> beforeCreate = {}) const
    {
        MainWindowOptions o;
        o.settingsPath = folder.path("Korvexini.prf");
        o.beforeCreate = std::move(beforeCreate);
        return o;
    }

    // Runs the event loop until the window has done its first idle pass.
    static void runFirstIdle(TFormMain& window)
    {
        // The window clears firstIdle after its first idle pass. This waits up to 30 s for that
        // while events keep running.
        ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.state().firstIdle; }, 30000));
    }

    test::RecordingPrompt prompt;
    test::TempFolder folder;
    TestClock clock;
    EmulatedFtDriver driver{DefaultEmulatedSignal(), clock};
};

TEST_F(MainWindowTest, FirstIdleLoadsDefaultsWritesTheFileAndShowsTheWindow)
{
    TFormMain window(driver, options());
    // Showing the window is left to the first idle pass, not to the constructor.
    EXPECT_FALSE(window.isVisible());
    runFirstIdle(window);

    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Korvex : 無題"));
    EXPECT_EQ(window.state().adSettings, AdUnitSettings{});
    EXPECT_EQ(window.state().settings, AnalysisSettings{});
    EXPECT_TRUE(QFileInfo::exists(folder.path("Korvexini.prf")));
    // The defaults file written at the first idle has 31 CRLF-ended lines.
    EXPECT_EQ(folder.read("Korvexini.prf").count("\r\n"), 31);
    EXPECT_TRUE(window.MeasureStartBtn->hasFocus());
    EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(MainWindowTest, TitleNamesTheAutomaticSaveFile)
{
    // The first window exists only inside the block. Leaving the block destroys it, so the file is
    // edited after that window is gone.
    QByteArray file;
    {
        TFormMain first(driver, options());
        runFirstIdle(first);
        file = folder.read("Korvexini.prf");
    }
    // The raw lines are edited to turn automatic saving on and name a file. The title then shows
    // only the file name.
    file.replace("fSaveDataFile:0", "fSaveDataFile:1");
    file.replace("DataFileName:\r\n", "DataFileName:/data/計測/run1.DTA\r\n");
    folder.write("Korvexini.prf", file);

    TFormMain window(driver, options());
    runFirstIdle(window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Korvex : run1.DTA"));
}

TEST_F(MainWindowTest, AnInvalidDefaultFileIsKeptAsABackupAndReplacedByTheDefaults)
{
    // One bad value among the user's other settings.
    const QByteArray invalid("Korvexini\r\nA:\r\nspsSel:99\r\nAEND:\r\nF:\r\n"
                             "DataFileName:/data/計測/run1.DTA\r\n");
    folder.write("Korvexini.prf", invalid);
    TFormMain window(driver, options());
    runFirstIdle(window);
    // spsSel 99 is rejected and the default of 16 is used.
    EXPECT_EQ(window.state().adSettings.spsSel, 16);
    EXPECT_EQ(folder.read("Korvexini.prf").count("\r\n"), 31);
    // The backup holds the rejected file byte for byte, and a full defaults file replaces the
    // original.
    EXPECT_EQ(folder.read("Korvexini.prf.bak"), invalid);
    EXPECT_EQ(window.StatusBar1->panelText(0),
              QStringLiteral("初期設定ファイルが正しくないため Korvexini.prf.bak に保存しました"));
    // Panel 0 reports the backup, so no prompt is shown.
    EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(MainWindowTest, AMissingDefaultFileIsWrittenWithoutABackup)
{
    TFormMain window(driver, options());
    runFirstIdle(window);
    EXPECT_TRUE(QFileInfo::exists(folder.path("Korvexini.prf")));
    EXPECT_FALSE(QFileInfo::exists(folder.path("Korvexini.prf.bak")));
    EXPECT_TRUE(window.StatusBar1->panelText(0).isEmpty());
}

TEST_F(MainWindowTest, AnInvalidDefaultFileThatCannotBeBackedUpIsNotReplacedAtStart)
{
    const QByteArray invalid("Korvexini\r\nA:\r\nspsSel:99\r\n");
    folder.write("Korvexini.prf", invalid);
    // A folder with the backup's name makes the backup impossible. The invalid file is then left
    // in place and a prompt is shown instead.
    QDir(folder.root()).mkdir(QStringLiteral("Korvexini.prf.bak")); // no file can go there
    TFormMain window(driver, options());
    runFirstIdle(window);
    EXPECT_EQ(window.state().adSettings.spsSel, 16);
    EXPECT_EQ(folder.read("Korvexini.prf"), invalid);
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("初期設定ファイルを保存できませんでした"));
}

TEST_F(MainWindowTest, ClosingWritesTheSettingsOfThePresentDataNotTheDialogEdits)
{
    TFormMain window(driver, options());
    runFirstIdle(window);
    // adSettings holds what the present data was measured with, and adSettingsEdit holds what the
    // dialog changed. Only adSettings is written at close.
    window.state().adSettings.spsSel = 3;
    window.state().adSettingsEdit.spsSel = 9;
    window.close();
    EXPECT_TRUE(folder.read("Korvexini.prf").contains("spsSel:3\r\n"));
}

TEST_F(MainWindowTest, AFailedSettingsWriteAtCloseWarns)
{
    TFormMain window(driver, options());
    runFirstIdle(window);
    // A folder where the file should be makes the write fail.
    QFile::remove(folder.path("Korvexini.prf"));
    // The settings are written at close, which this makes fail.
    QDir(folder.root()).mkdir(QStringLiteral("Korvexini.prf"));
    window.close();
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("初期設定ファイルを保存できませんでした"));
    EXPECT_EQ(prompt.shown()[0].icon, PromptIcon::Warning);
}

TEST_F(MainWindowTest, ControlsSitAtTheirDesignPlaces)
{
    TFormMain window(driver, options());
    runFirstIdle(window);
    // The client area is 812 x 474, and the outer size adds 8 in width and 46 in height.
    EXPECT_EQ(window.ClientArea->size(), QSize(812, 474));
    EXPECT_EQ(window.outerWidth(), 820);
    EXPECT_EQ(window.outerHeight(), 520);
    EXPECT_EQ(window.MeasureStartBtn->geometry(), QRect(712, 396, 75, 25));
    EXPECT_EQ(window.MeasureStartBtn->text(), QStringLiteral("計測開始"));
    EXPECT_EQ(window.GroupBox1->geometry(), QRect(692, 170, 110, 65));
    EXPECT_EQ(window.GroupBox2->geometry(), QRect(692, 250, 110, 135));
    EXPECT_EQ(window.EditPeakdB->geometry(), QRect(8, 48, 57, 20));
    EXPECT_EQ(window.LabelPeakHz->pos(), QPoint(68, 76));
    EXPECT_EQ(window.PeakBackBtn->geometry(), QRect(16, 100, 40, 25));
    EXPECT_EQ(window.PeakFwdBtn->geometry(), QRect(60, 100, 40, 25));
    EXPECT_EQ(window.StatusBar1->geometry(), QRect(0, 454, 812, 20));
    EXPECT_EQ(window.MenuFile->title(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(window.MenuRefClear->text(), QStringLiteral("データをクリア"));
    EXPECT_EQ(window.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(window.font().pixelSize(), 12);

    // Readouts start empty; the axis labels exist, hidden, in the graph label order.
    EXPECT_EQ(window.EditRMS->text(), QStringLiteral("---"));
    EXPECT_EQ(window.EditPeakHz->text(), QStringLiteral("---"));
    EXPECT_EQ(window.LabelRMS->text(), QStringLiteral("Vrms"));
    // freqLabels[16] exists, and the dB labels begin at 17, so the frequency labels fill positions
    // 0 to 16.
    EXPECT_EQ(window.graphLabels[0], window.freqLabels[0]);
    EXPECT_EQ(window.graphLabels[17], window.dbLabels[0]);
    EXPECT_EQ(window.graphLabels[38], window.LabelVoltmax);
    EXPECT_EQ(window.graphLabels[43], window.LabelTimeE);
    // The graphs have placed the dB labels of the default range, 0 dBV down to -80 dBV.
    for (int i = 0; i < TFormMain::kDbLabelCount; ++i)
        EXPECT_EQ(window.dbLabels[i]->isVisible(), i >= 2 && i <= 10) << i;
    EXPECT_EQ(window.dbLabels[2]->text(), QStringLiteral("0dBV"));
    EXPECT_EQ(window.PaintBox1->geometry(), QRect(56, 228, 624, 187));
    EXPECT_EQ(window.PaintBox3->geometry(), QRect(56, 16, 624, 187));
}

TEST_F(MainWindowTest, StatusPanelsFitTheirTextsOnTheBarsFont)
{
    // With no unit present, starting a measurement puts a long text in panel 0.
    driver.unit().faults().absent = true;
    TFormMain window(driver, options());
    runFirstIdle(window);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(window.StatusBar1->panelWidth(i), 50) << i;
    window.MeasureStartBtnClick(); // the unit is not found: a long text in panel 0
    const QString text = window.StatusBar1->panelText(0);
    EXPECT_EQ(text, QStringLiteral("KVX2200Mが見つかりませんでした"));
    const int width = window.StatusBar1->fontMetrics().horizontalAdvance(text);
    ASSERT_GT(width, 100);
    // The panel is as wide as the text's advance in the bar's font, plus 10.
    EXPECT_EQ(window.StatusBar1->panelWidth(0), width + 10);
}

// Before any measurement there are no statistics: the codes in the buffer belong to no data.
TEST_F(MainWindowTest, StatusBarClicksWithoutDataShowNothing)
{
    TFormMain window(driver, options());
    runFirstIdle(window);
    // Both the first and the second click are checked, and each leaves panel 2 empty at its
    // starting width.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(window.StatusBar1, Qt::LeftButton);
        EXPECT_TRUE(window.StatusBar1->panelText(2).isEmpty()) << click;
        EXPECT_EQ(window.StatusBar1->panelWidth(2), 50) << click;
    }
}

// The window is fixed-size: it offers minimise and close, and no maximise that would do
// nothing.
TEST_F(MainWindowTest, OffersMinimiseAndCloseOnly)
{
    TFormMain window(driver, options());
    runFirstIdle(window);
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

TEST_F(MainWindowTest, BuffersAreFixedAtConstruction)
{
    TFormMain window(driver, options());
    // The window is read before its first idle, straight after construction.
    const TMeasureState& s = window.state();
    EXPECT_EQ(s.data.ad_dnum, 0);
    EXPECT_EQ(s.ref.ad_dnum, 0);
    ASSERT_NE(s.data.codes, nullptr);
    EXPECT_NE(s.data.codes, s.ref.codes);
    // Each data set can hold the largest measurement.
    EXPECT_GE(reinterpret_cast<const char*>(s.data.volts) -
                  reinterpret_cast<const char*>(s.data.codes),
              static_cast<std::ptrdiff_t>(262144 * sizeof(int32_t)));
}

// Runs the same failure test once for each owned object's name.
class CreationFailure : public MainWindowTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(CreationFailure, ShowsTheFatalErrorNamingTheObjectAndCloses)
{
    const QString failing = QString::fromLatin1(GetParam());
    QStringList created;
    // The hook throws bad_alloc when the parameter's object is about to be created. The window is
    // expected to report that object by name instead of letting the exception escape.
    TFormMain window(driver, options([&](const QString& name) {
                         created << name;
                         if (name == failing)
                             throw std::bad_alloc();
                     }));
    EXPECT_FALSE(window.created());
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("Korvex"));
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("致命的なメモリエラーです:") + failing);
    EXPECT_EQ(prompt.shown()[0].icon, PromptIcon::Error);
    // Nothing after the failing object is created.
    EXPECT_EQ(created.last(), failing);
    // This gives the queued close time to run before visibility is checked.
    QTest::qWait(20);
    EXPECT_FALSE(window.isVisible());
    // The first idle never ran, so no settings file is written.
    EXPECT_FALSE(QFileInfo::exists(folder.path("Korvexini.prf")));
}

// Names are listed in the order the next test expects them to be created.
INSTANTIATE_TEST_SUITE_P(Objects, CreationFailure,
                         ::testing::Values("TmyMessage", "TLabel_dB", "TLabel_Freq", "myStatus",
                                           "ZF_File", "myFFT", "ADUnit", "FFTGraph"));

TEST_F(MainWindowTest, OwnedObjectsAreCreatedInTheirOrder)
{
    QStringList created;
    TFormMain window(driver, options([&](const QString& name) { created << name; }));
    EXPECT_EQ(created, (QStringList{"TmyMessage", "TLabel_dB", "TLabel_Freq", "myStatus", "ZF_File",
                                    "myFFT", "ADUnit", "FFTGraph"}));
}

TEST_F(MainWindowTest, TheUnitDialogEditsTheSettingsForTheNextStart)
{
    TFormMain window(driver, options());
    runFirstIdle(window);
    auto* dialog = window.findChild<TFormAmpSetting*>();
    ASSERT_NE(dialog, nullptr);
    // The edits are queued as in useDialog, so they run while the unit dialog is shown.
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->Sinc3_RBtn->click();
        dialog->ComboBox1->setCurrentIndex(12);
        dialog->CH1_RBtn->click();
        dialog->SetBtn->click();
    });
    ASSERT_TRUE(window.MenuADUnitSetting->isEnabled());
    window.MenuADUnitSetting->trigger();

    // The three edited choices go only to the edit copy.
    EXPECT_EQ(window.state().adSettingsEdit, (AdUnitSettings{12, true, 1}));
    EXPECT_EQ(window.state().adSettings, AdUnitSettings{}); // used only when a run starts
    // Set was used, so no cancel is counted.
    EXPECT_EQ(window.state().dialogCancelled, 0);
}

} // namespace
} // namespace korvex
