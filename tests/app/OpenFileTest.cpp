// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowOnEmulatedUnit.h"

#include "app/QtPrompt.h"
#include "app/SecondStarts.h"
#include "app/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace korvex {
namespace {

using test::WindowPicture;

class OpenFile : public test::WindowOnEmulatedUnit
{
protected:
    // A saved measurement of the 1 kHz tone, taken with the Hamming window; the window then
    // shows nothing (a new file).
    QString savedMeasurement()
    {
        window->state().settings.whichWindowFunc = 2;
        measure();
        saveAs(folder.path(QStringLiteral("run")));
        measured = picture();
        answerAndTrigger(folder.path(QStringLiteral("next")), window->MenuFileNew);
        prompt.clear();
        return folder.path(QStringLiteral("run.DTA"));
    }

    // Drags the files over the window and drops them; true when the window took the drag.
    bool drop(const QStringList& paths)
    {
        // The drag enter and the drop are sent synchronously; a refused enter returns false
        // without any drop, as a real drag would end.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        mime.setUrls(urls);
        const QPoint at(400, 200);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &dropped);
        return dropped.isAccepted();
    }

    // The picture taken right after the measurement, before the new file emptied the window; loads
    // are compared against it.
    WindowPicture measured;
};

TEST_F(OpenFile, ADataFileOpensAsTheDataLoadDoesWithoutADialog)
{
    const QString path = savedMeasurement();
    window->openFile(path);
    EXPECT_TRUE(prompt.shown().empty());
    EXPECT_TRUE(window->state().dataPresent);
    // The window function comes back as 2 from the file, not from the current settings.
    EXPECT_EQ(window->state().settings.whichWindowFunc, 2);
    EXPECT_EQ(window->state().autoSave.DataFileName, path);
    expectSamePicture(picture(), measured);
    EXPECT_EQ(panel(1), QStringLiteral("データファイル読み込みました"));
    EXPECT_TRUE(window->MeasureStartBtn->isEnabled());

    // A relative path names the file in the current folder; the window keeps it whole.
    const QString previous = QDir::currentPath();
    // The working folder is restored straight after the open, so the folder switch reaches no
    // later code.
    QDir::setCurrent(folder.root());
    answerAndTrigger(folder.path(QStringLiteral("next")), window->MenuFileNew);
    window->openFile(QStringLiteral("run.DTA"));
    QDir::setCurrent(previous);
    EXPECT_EQ(window->state().autoSave.DataFileName, path);

    // A file that is no data file gets the data load's message.
    prompt.clear();
    // Content that is not a data file gets only the data load's error text, and the remembered
    // data file name is unchanged.
    window->openFile(folder.write(QStringLiteral("notes.txt"), "hello\r\n"));
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("データファイルの内容が正しくありませんでした")});
    EXPECT_EQ(window->state().autoSave.DataFileName, path);
}

TEST_F(OpenFile, ASettingsFileOpensAsTheSettingsLoadDoesInAnyCase)
{
    window->state().settings.whichWindowFunc = 3;
    // The settings are saved with window function 3; the measurement after it leaves unsaved data,
    // and the function is then set to 0 so the load's effect can be seen.
    answerAndTrigger(folder.path(QStringLiteral("setup.PRF")), window->MenuSaveSettingFile);
    ASSERT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("setup.PRF"))));
    measure();
    window->state().settings.whichWindowFunc = 0;
    prompt.clear();

    // The unsaved measurement goes only when the user agrees.
    window->openFile(folder.path(QStringLiteral("setup.PRF")));
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("データを保存していませんが、破棄してもいいですか？")});
    // With the question declined, neither the settings nor the data change.
    EXPECT_EQ(window->state().settings.whichWindowFunc, 0);
    EXPECT_TRUE(window->state().dataPresent);

    prompt.clear();
    prompt.answerYes(true);
    window->openFile(folder.path(QStringLiteral("setup.PRF")));
    EXPECT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(window->state().settings.whichWindowFunc, 3);
    EXPECT_FALSE(window->state().dataPresent);

    prompt.clear();
    // A file with only the header line is refused with the settings load's error text.
    window->openFile(folder.write(QStringLiteral("bad.prf"), "Korvexini\r\n"));
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("設定ファイルの内容が正しくありませんでした")});
}

TEST_F(OpenFile, AFileGivenBeforeTheSettingsAreLoadedIsOpenedRightAfter)
{
    const QString path = savedMeasurement();
    window.reset();
    // With the settings file removed, the new window starts from the defaults, so function 2 later
    // can only come from the opened file.
    QFile::remove(folder.path(QStringLiteral("Korvexini.prf"))); // the defaults: Hanning

    window = std::make_unique<TFormMain>(driver, options());
    window->openFile(path);
    // The file is held until the window's first idle and opened then, with no dialog.
    EXPECT_FALSE(window->state().dataPresent); // not yet: the window has not started
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->state().firstIdle; }, 30000));
    EXPECT_TRUE(window->state().dataPresent);
    EXPECT_EQ(window->state().settings.whichWindowFunc, 2); // the file's, not the defaults
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : run.DTA"));
    EXPECT_EQ(picture().readouts, measured.readouts);
    EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(OpenFile, DuringAMeasurementFilesAreRefusedQuietly)
{
    const QString path = savedMeasurement();
    // Each reading advances the emulated clock by 500000, so the 262144-sample run is still going
    // while the test checks; the wait ensures readings are already arriving.
    clock.setStepPerReading(500'000); // a 262144-sample run lasts tens of seconds here
    window->state().settings.DataCountMax = 262144;
    window->MeasureStartBtn->click();
    ASSERT_TRUE(test::RunEventLoopUntil([&] { return window->state().receivedCount > 0; }, 30000));

    window->openFile(path);
    EXPECT_FALSE(drop({path}));
    EXPECT_TRUE(window->state().measuring);
    EXPECT_FALSE(window->state().dataPresent);
    EXPECT_TRUE(prompt.shown().empty());
    // Neither the open nor the drop touched anything: the data file name is still next.DTA from
    // savedMeasurement.
    EXPECT_EQ(window->state().autoSave.DataFileName, folder.path(QStringLiteral("next.DTA")));
    window->MeasureStartBtn->click(); // stop
    EXPECT_TRUE(drop({path}));
    EXPECT_TRUE(window->state().dataPresent);
}

TEST_F(OpenFile, ADroppedFileOpensAsTheMenusOpenIt)
{
    const QString path = savedMeasurement();
    // Only one file at a time, and only a local one.
    EXPECT_FALSE(drop({path, path}));
    EXPECT_FALSE(window->state().dataPresent);

    EXPECT_TRUE(drop({path}));
    EXPECT_TRUE(window->state().dataPresent);
    expectSamePicture(picture(), measured);

    answerAndTrigger(folder.path(QStringLiteral("setup")), window->MenuSaveSettingFile);
    // The settings saved as "setup" were stored as setup.prf; dropping it clears the data without
    // a question, as the loaded data is saved, so the settings save dialog is the only box.
    EXPECT_TRUE(drop({folder.path(QStringLiteral("setup.prf"))}));
    EXPECT_FALSE(window->state().dataPresent);
    EXPECT_EQ(prompt.shown().size(), 1u); // the settings dialog only
}

TEST_F(OpenFile, ASecondStartGivenAFileHandsItToTheRunningWindow)
{
    const QString path = savedMeasurement();
    const QString runtime = folder.path(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // The runtime folder is limited to its owner before the single instance claims it; the running
    // window then serves any later start that finds it.
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    SingleInstance running(runtime);
    ASSERT_TRUE(running.claim());
    ServeSecondStarts(running, *window);

    // The file manager's double-click: `korvex FILE` from another folder, with a relative path.
    QProcess second;
    // The second start shares the runtime folder through XDG_RUNTIME_DIR, runs offscreen, and
    // passes a path relative to its own working folder, which the running window must still
    // resolve.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(folder.root());
    second.start(QStringLiteral(KORVEX_EXECUTABLE), {QStringLiteral("run.DTA")});
    ASSERT_TRUE(
        test::RunEventLoopUntil([&] { return second.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(prompt.shown().empty()) << "the running window asked something";

    // The hand-over reaches the window through the event loop, so the test waits for the title to
    // name run.DTA.
    ASSERT_TRUE(test::RunEventLoopUntil(
        [&] { return window->windowTitle() == QStringLiteral("Korvex : run.DTA"); }, 60000))
        << window->windowTitle().toStdString();
    EXPECT_EQ(window->state().autoSave.DataFileName, path);
    expectSamePicture(picture(), measured);
}

TEST_F(OpenFile, EveryMenuItemIsEnabledWhileIdleAndDisabledDuringARun)
{
    const std::vector<QAction*> items = {
        window->MenuFileNew,         window->MenuFilePrintSetting, window->MenuFilePrint,
        window->MenuFileExit,        window->MenuMeasureStart,     window->MenuMeasureMetrics,
        window->MenuDataLoad,        window->MenuDataSave,         window->MenuTextSave,
        window->MenuDispSetting,     window->MenuADUnitSetting,    window->MenuOpenSettingFile,
        window->MenuSaveSettingFile, window->MenuRefLoadFile,      window->MenuRefClear,
        window->MenuHelpVersion};
    const std::vector<QMenu*> menus = {window->MenuFile,    window->MenuMeasure, window->MenuData,
                                       window->MenuSetting, window->MenuRef,     window->MenuHelp};
    // Only the top-level menus are disabled during a run; each item stays enabled in both states.
    auto expectMenus = [&](bool enabled) {
        for (QMenu* menu : menus)
            EXPECT_EQ(menu->menuAction()->isEnabled(), enabled) << menu->title().toStdString();
        for (QAction* item : items)
            EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    };
    expectMenus(true);

    clock.setStepPerReading(500'000);
    window->state().settings.DataCountMax = 262144;
    window->MeasureStartBtn->click();
    ASSERT_TRUE(window->state().measuring);
    expectMenus(false);
    window->MeasureStartBtn->click();
    expectMenus(true);
}

TEST(FileDialogStart, OffersTheNameOrTheFolderLastUsed)
{
    const QString last = QStringLiteral("/data/計測");
    EXPECT_EQ(FileDialogStart(QStringLiteral("*.DTA"), QString()), QString());
    EXPECT_EQ(FileDialogStart(QStringLiteral("*.DTA"), last), last);
    EXPECT_EQ(FileDialogStart(QStringLiteral("/other/run.DTA"), last),
              QStringLiteral("/other/run.DTA"));
    EXPECT_EQ(FileDialogStart(QStringLiteral("run.DTA"), last),
              QStringLiteral("/data/計測/run.DTA"));
    EXPECT_EQ(FileDialogStart(QStringLiteral("run.DTA"), QString()), QStringLiteral("run.DTA"));
}

// The real dialogs of the program: each opens in the folder the one before was left in.
TEST(QtPromptDialogs, RememberTheLastFolderWithinARun)
{
    test::TempFolder first;
    test::TempFolder second;
    const QString chosen = second.write(QStringLiteral("run.DTA"), "x");
    QtPrompt prompt;
    QStringList openedIn;
    // The zero-delay timer fires inside the modal dialog's own event loop, where the dialog is the
    // active modal widget; the file is captured by value because the timer runs after this lambda
    // returns.
    auto answerWith = [&](const QString& file) {
        QTimer::singleShot(0, [&openedIn, file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            openedIn << dialog->directory().absolutePath();
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept(); // as the Open or Save button does
        });
    };
    answerWith(chosen);
    EXPECT_EQ(prompt.openFileName(QStringLiteral("データファイル (*.DTA)|*.DTA"),
                                  QStringLiteral("*.DTA")),
              chosen);
    answerWith(first.path(QStringLiteral("setup.prf")));
    EXPECT_EQ(
        prompt.saveFileName(QStringLiteral("設定 ファイル (*.prf)|*.prf"), QStringLiteral("*.prf")),
        first.path(QStringLiteral("setup.prf")));
    answerWith(chosen);
    prompt.openFileName(QStringLiteral("データファイル (*.DTA)|*.DTA"), QStringLiteral("*.DTA"));
    ASSERT_EQ(openedIn.size(), 3);
    // The first dialog's folder is not checked; the second opens where the first choice was made,
    // and the third where the second was saved.
    EXPECT_EQ(openedIn[1], second.root());
    EXPECT_EQ(openedIn[2], first.root());
}

} // namespace
} // namespace korvex
