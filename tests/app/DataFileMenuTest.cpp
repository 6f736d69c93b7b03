// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowOnEmulatedUnit.h"

#include "files/Cp932.h"
#include "support/FileAccessAsUser.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <vector>

namespace korvex {
namespace {

using test::PixelsOf;

// Counting pixels of this colour in the spectrum image tells whether a curve is drawn.
const QRgb kRed = qRgb(0xFF, 0, 0); // the default curve colour
// The text before '|' is the description and the text after it is the pattern. Dialog captions are
// compared with this exact string.
const QString kDataFilter = QStringLiteral("データファイル (*.DTA)|*.DTA");

using DataFileMenu = test::WindowOnEmulatedUnit;
using test::WindowPicture;

TEST_F(DataFileMenu, LoadingASavedMeasurementRestoresTheWindowPixelForPixel)
{
    // measure() fills the window with data taken from the emulated unit.
    measure();
    // Each click switches panel 2 between two texts. Both are recorded here, and the second click
    // restores the first, so the loaded window can be checked against each.
    const QString statistics = panel(2);
    window->StatusBar1Click();
    const QString resolution = panel(2);
    window->StatusBar1Click();

    // The answer has no extension, so the saved file becomes run.DTA.
    saveAs(folder.path(QStringLiteral("run")));
    const QString saved = folder.path(QStringLiteral("run.DTA"));
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_TRUE(window->state().dataSaved);
    EXPECT_EQ(window->state().autoSave.DataFileName, saved);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : run.DTA"));
    // The picture, codes and RMS value are captured here so the reload can be compared with them
    // exactly.
    const WindowPicture measured = picture();
    const std::vector<int32_t> measuredCodes = codes();
    const float measuredRms = window->state().rmsVolts;

    // A new file empties the window; saved data goes without a question.
    prompt.answerFileName(folder.path(QStringLiteral("next")));
    window->MenuFileNew->trigger();
    EXPECT_FALSE(window->state().dataPresent);
    // With automatic saving off nothing will be written to next.DTA: the title names no file.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : 無題"));
    EXPECT_EQ(PixelsOf(spectrumImage(), kRed), 0);
    EXPECT_EQ(window->EditRMS->text(), QStringLiteral("---"));
    // The picture must differ, which proves that New really cleared the drawing.
    EXPECT_FALSE(picture().client == measured.client);

    loadData(saved);
    // No "file exists" question is shown.
    EXPECT_TRUE(prompt.texts().filter(QStringLiteral("があります")).isEmpty());
    const auto& dialog = prompt.shown().back();
    EXPECT_EQ(dialog.kind, QStringLiteral("open"));
    EXPECT_EQ(dialog.caption, kDataFilter);
    EXPECT_EQ(dialog.dialogTitle, QStringLiteral("データファイルを開く"));
    // next.DTA does not exist: the dialog opens in its folder instead of offering it.
    EXPECT_EQ(dialog.text, folder.root() + QLatin1Char('/'));

    const TMeasureState& s = window->state();
    EXPECT_TRUE(s.dataPresent);
    EXPECT_TRUE(s.dataSaved);
    EXPECT_EQ(s.autoSave.DataFileName, saved);
    EXPECT_EQ(codes(), measuredCodes);
    EXPECT_EQ(s.rmsVolts, measuredRms);
    // The two pictures are compared pixel for pixel.
    expectSamePicture(picture(), measured);
    EXPECT_EQ(panel(1), QStringLiteral("データファイル読み込みました"));
    // After loading, panel 2 shows the resolution text, and one click brings back the statistics,
    // the same pair as before saving.
    EXPECT_EQ(panel(2), resolution);
    window->StatusBar1Click();
    EXPECT_EQ(panel(2), statistics);
    EXPECT_TRUE(window->MeasureStartBtn->isEnabled());
    EXPECT_TRUE(window->MeasureStartBtn->hasFocus());
    // No prompt text mentions データ, so the load raised neither a question nor an error.
    EXPECT_EQ(prompt.texts().filter(QStringLiteral("データ")).size(), 0);
}

TEST_F(DataFileMenu, SavingNamesTheFileByItsExactCaseRule)
{
    measure();
    // A folder with a dot in its name checks that the dot in a folder name is not taken for an
    // extension.
    QDir(folder.root()).mkdir(QStringLiteral("first.last"));
    // The name area of the data save has no length limit: every character of a name far
    // longer than 100 bytes in code page 932 is kept.
    const QString longName = QString(70, QChar(0x8A08)) + QStringLiteral("測");
    struct Case
    {
        QString answer;
        QString saved;
    };
    // .DTA is added unless the name already ends in .DTA in exactly that case. So run.dta becomes
    // run.dta.DTA, and a.b becomes a.b.DTA.
    const Case cases[] = {
        {QStringLiteral("run"), QStringLiteral("run.DTA")},
        {QStringLiteral("run.dta"), QStringLiteral("run.dta.DTA")},
        {QStringLiteral("kept.DTA"), QStringLiteral("kept.DTA")},
        {QStringLiteral("a.b"), QStringLiteral("a.b.DTA")},
        {QStringLiteral("first.last/run"), QStringLiteral("first.last/run.DTA")},
        {longName, longName + QStringLiteral(".DTA")},
    };
    // The first dialog has no data file in use and offers the pattern. Each later dialog offers
    // the file saved just before.
    QString previous = QStringLiteral("*.DTA");
    for (const Case& c : cases) {
        saveAs(folder.path(c.answer));
        const QString saved = folder.path(c.saved);
        // The dialog offers the data file in use.
        EXPECT_EQ(prompt.shown().back().caption, kDataFilter);
        EXPECT_EQ(prompt.shown().back().text, previous) << c.saved.toStdString();
        EXPECT_TRUE(QFileInfo::exists(saved)) << c.saved.toStdString();
        EXPECT_EQ(window->state().autoSave.DataFileName, saved);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : ") + QFileInfo(saved).fileName());
        // The file names itself as the data file.
        const QByteArray bytes = folder.read(c.saved);
        // The file is read back as code page 932 and must carry a CRLF-delimited DataFileName line
        // holding the full path.
        EXPECT_TRUE(
            DecodeCp932(std::string_view(bytes.constData(), bytes.size()))
                .contains(QStringLiteral("\r\nDataFileName:") + saved + QStringLiteral("\r\n")));
        previous = saved;
    }
    // One shown item per case means no question or message appeared besides the save dialogs.
    EXPECT_EQ(prompt.shown().size(), std::size(cases)); // only the dialogs
}

TEST_F(DataFileMenu, SavingOverAFileAsksAndNoSavesNothing)
{
    const QByteArray other = "not this data\r\n";
    const QString path = folder.write(QStringLiteral("other.DTA"), other);
    measure();
    // The path already exists, so a yes/no question follows the dialog.
    saveAs(path); // unanswered: No
    // Exactly two items are shown: the save dialog, then the overwrite question.
    ASSERT_EQ(prompt.shown().size(), 2u);
    EXPECT_EQ(prompt.shown()[1].kind, QStringLiteral("yesno"));
    EXPECT_EQ(prompt.shown()[1].text,
              QStringLiteral("ファイル：") + path + QStringLiteral("があります。\n上書きしますか"));
    // The existing file keeps its old bytes.
    EXPECT_EQ(folder.read(QStringLiteral("other.DTA")), other);
    EXPECT_FALSE(window->state().dataSaved);
    EXPECT_TRUE(window->state().autoSave.DataFileName.isEmpty());
    // The leading '*' marks data that has not been saved.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("*Korvex : 無題"));

    // Still unsaved, so a new file asks before it is discarded.
    window->MenuFileNew->trigger();
    // The ok/cancel question goes unanswered, so the data stays.
    EXPECT_EQ(prompt.shown().back().kind, QStringLiteral("okcancel"));
    EXPECT_TRUE(window->state().dataPresent);

    // From here on, yes/no questions are answered Yes, so the overwrite goes ahead to the write
    // itself.
    prompt.answerYes(true);
    saveAs(path);
    EXPECT_TRUE(window->state().dataSaved);
    // The overwritten file now begins with the data file header.
    EXPECT_TRUE(folder.read(QStringLiteral("other.DTA")).startsWith("DataFile:Korvex\r\n"));
}

TEST_F(DataFileMenu, WriteFailuresAreReportedAndNothingIsLost)
{
    measure();
    saveAs(folder.path(QStringLiteral("run")));
    const QByteArray stored = folder.read(QStringLiteral("run.DTA"));
    // Clearing the flag makes the save behave as it would for fresh, unsaved data.
    window->state().dataSaved = false; // as after another measurement
    {
        // A disk that fills up after a few bytes.
        test::FileSizeLimit full(1000);
        // Yes is answered in advance so that overwriting run.DTA reaches the write, where the
        // limit stops it.
        prompt.answerYes(true);
        saveAs(folder.path(QStringLiteral("run.DTA")));
        prompt.answerFileName(folder.path(QStringLiteral("run.FFT")));
        // The text export uses the run.FFT name answered just above, under the same limit.
        window->MenuTextSave->trigger();
    }
    const QString writeError =
        QStringLiteral("書き込み中にエラーが起きました (ディスクの空き容量などを確認してください)");
    EXPECT_EQ(
        prompt.texts().filter(QStringLiteral("できませんでした")),
        (QStringList{QStringLiteral("データ保存できませんでした\n") +
                         folder.path(QStringLiteral("run.DTA")) + QLatin1Char('\n') + writeError,
                     QStringLiteral("FFTデータ保存できませんでした\n") +
                         folder.path(QStringLiteral("run.FFT")) + QLatin1Char('\n') + writeError}));
    // Write failures are shown with the error icon.
    EXPECT_EQ(prompt.shown().back().icon, PromptIcon::Error);
    // The failed export leaves the data file in use where it was.
    EXPECT_EQ(window->state().autoSave.DataFileName, folder.path(QStringLiteral("run.DTA")));
    // The old file is whole, the data is still shown and still counts as unsaved.
    EXPECT_EQ(folder.read(QStringLiteral("run.DTA")), stored);
    // The failed export leaves no partial run.FFT behind.
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("run.FFT"))));
    EXPECT_TRUE(window->state().dataPresent);
    EXPECT_FALSE(window->state().dataSaved);
    EXPECT_GT(PixelsOf(spectrumImage(), kRed), 100);
    EXPECT_TRUE(window->MeasureStartBtn->isEnabled());

    // Clearing the prompt makes the last text come from this save alone.
    prompt.clear();
    window->state().dataSaved = true; // the data is in run.DTA
    // The target folder does not exist, so the message names that folder instead of a write error.
    saveAs(folder.path(QStringLiteral("no such folder/run")));
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("データ保存できませんでした\n") +
                                         folder.path(QStringLiteral("no such folder/run.DTA")) +
                                         QStringLiteral("\nフォルダ ") +
                                         folder.path(QStringLiteral("no such folder")) +
                                         QStringLiteral(" がありません"));
    // A failed save changes neither the data file in use (so later automatic saves and the
    // settings file written at exit keep the good one) nor the title.
    EXPECT_EQ(window->state().autoSave.DataFileName, folder.path(QStringLiteral("run.DTA")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : run.DTA"));
    // The flag stays true because run.DTA still holds the data.
    EXPECT_TRUE(window->state().dataSaved);
}

TEST_F(DataFileMenu, WritesIntoAReadOnlyFolderFailWithTheirMessages)
{
    measure();
    // A folder the user may not write into; the tests may run as root, who could.
    const QString readOnly = folder.path(QStringLiteral("read-only"));
    // The root folder stays writable by its owner. The read-only folder loses write permission for
    // everyone.
    ASSERT_TRUE(QDir(folder.root()).mkdir(QStringLiteral("read-only")));
    ASSERT_TRUE(QFile::setPermissions(folder.root(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner | QFile::ReadOther |
                                                         QFile::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther));
    {
        test::FileAccessAsUser user;
        saveAs(readOnly + QStringLiteral("/run"));
        // answerAndTrigger sets the dialog's answer and then runs the command.
        answerAndTrigger(readOnly + QStringLiteral("/run.FFT"), window->MenuTextSave);
        // The settings save reports a failure without a path or reason.
        answerAndTrigger(readOnly + QStringLiteral("/setup"), window->MenuSaveSettingFile);
    }
    const QString noPermission =
        QStringLiteral("\nフォルダ ") + readOnly + QStringLiteral(" に書き込む権限がありません");
    EXPECT_EQ(prompt.texts().filter(QStringLiteral("できませんでした")),
              (QStringList{QStringLiteral("データ保存できませんでした\n") + readOnly +
                               QStringLiteral("/run.DTA") + noPermission,
                           QStringLiteral("FFTデータ保存できませんでした\n") + readOnly +
                               QStringLiteral("/run.FFT") + noPermission,
                           QStringLiteral("初期設定ファイルを保存できませんでした")}));
    // Hidden files are included, so no leftover of any kind may remain in the folder.
    EXPECT_TRUE(QDir(readOnly).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(window->state().dataPresent);
    EXPECT_FALSE(window->state().dataSaved);
    // The title still shows untitled, unsaved data.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("*Korvex : 無題"));
    EXPECT_TRUE(window->state().autoSave.DataFileName.isEmpty());
}

TEST_F(DataFileMenu, SavingOrExportingWithoutDataSaysSo)
{
    // With no data present, both commands show messages instead of a file dialog.
    window->MenuDataSave->trigger();
    window->MenuTextSave->trigger();
    // The export reports twice: once that there is no data, once that the save failed.
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("データがありません"),
                                           QStringLiteral("データがありません"),
                                           QStringLiteral("FFTデータ保存できませんでした")}));
    for (const auto& shown : prompt.shown())
        EXPECT_EQ(shown.kind, QStringLiteral("message")); // no file dialog
    EXPECT_TRUE(window->MeasureStartBtn->isEnabled());
}

TEST_F(DataFileMenu, ADamagedDataFileChangesNothing)
{
    measure();
    saveAs(folder.path(QStringLiteral("run")));
    const QByteArray whole = folder.read(QStringLiteral("run.DTA"));
    const WindowPicture before = picture();
    const std::vector<int32_t> codesBefore = codes();
    // A snapshot of the settings checks that a failed load changes none of them.
    const AnalysisSettings settingsBefore = window->state().settings;
    prompt.clear();

    // The last sample lines are missing: the count cannot be met.
    const QString damaged =
        folder.write(QStringLiteral("damaged.DTA"), whole.left(whole.size() - 2000));
    // Both the data load and the reference load read the damaged file.
    loadData(damaged);
    loadReference(damaged);
    const QString invalid = QStringLiteral("データファイルの内容が正しくありませんでした");
    const QString offered = folder.path(QStringLiteral("run.DTA"));
    // Each load shows its dialog, which offers the data file in use, followed by the
    // invalid-content message, giving four texts.
    EXPECT_EQ(prompt.texts(), (QStringList{offered, invalid, offered, invalid}));
    EXPECT_EQ(prompt.shown()[1].icon, PromptIcon::Error);
    const TMeasureState& s = window->state();
    EXPECT_EQ(codes(), codesBefore);
    EXPECT_EQ(s.settings, settingsBefore);
    EXPECT_EQ(s.autoSave.DataFileName, folder.path(QStringLiteral("run.DTA")));
    // The failed reference load sets no reference.
    EXPECT_FALSE(s.refPresent);
    expectSamePicture(picture(), before);
    EXPECT_TRUE(window->MeasureStartBtn->isEnabled());
}

TEST_F(DataFileMenu, ACancelledDialogChangesNothing)
{
    measure();
    const WindowPicture before = picture();
    for (QAction* command : {window->MenuDataLoad, window->MenuRefLoadFile, window->MenuDataSave,
                             window->MenuTextSave}) {
        // The first trigger's dialog is left unanswered and is cancelled. The second is confirmed
        // with an empty name.
        command->trigger();
        prompt.answerFileName(QString());
        command->trigger(); // confirmed with an empty name
    }
    // Four commands each open two dialogs, making eight, and no message follows any of them.
    EXPECT_EQ(prompt.shown().size(), 8u);
    for (const auto& shown : prompt.shown())
        EXPECT_NE(shown.kind, QStringLiteral("message"));
    EXPECT_FALSE(window->state().dataSaved);
    EXPECT_FALSE(window->state().refPresent);
    EXPECT_TRUE(window->state().autoSave.DataFileName.isEmpty());
    expectSamePicture(picture(), before);
    EXPECT_TRUE(window->MeasureStartBtn->isEnabled());
    EXPECT_TRUE(window->MenuData->menuAction()->isEnabled());
}

TEST_F(DataFileMenu, TheFileCommandsHoldTheControlsWhileTheirDialogsRun)
{
    measure();
    std::vector<bool> heldDuringDialog;
    // Each time a dialog is shown, the callback records whether all four controls are disabled.
    prompt.onShown = [&] {
        heldDuringDialog.push_back(
            !window->MeasureStartBtn->isEnabled() && !window->MenuData->menuAction()->isEnabled() &&
            !window->MenuFile->menuAction()->isEnabled() && !window->PeakFwdBtn->isEnabled());
    };
    window->MenuDataLoad->trigger();
    window->MenuRefLoadFile->trigger();
    window->MenuDataSave->trigger();
    window->MenuTextSave->trigger();
    // All four dialogs ran with every control held.
    EXPECT_EQ(heldDuringDialog, std::vector<bool>(4, true));
    // Once the commands return, the controls are enabled again and focus is back on the start
    // button.
    EXPECT_TRUE(window->MeasureStartBtn->isEnabled());
    EXPECT_TRUE(window->MenuData->menuAction()->isEnabled());
    EXPECT_TRUE(window->PeakFwdBtn->isEnabled());
    EXPECT_TRUE(window->MeasureStartBtn->hasFocus());
}

} // namespace
} // namespace korvex
