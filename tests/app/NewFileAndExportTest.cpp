// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowOnEmulatedUnit.h"

#include <QDir>
#include <QFileInfo>

namespace korvex {
namespace {

using test::PixelsOf;
using test::WindowPicture;

const QRgb kRed = qRgb(0xFF, 0, 0); // the default curve colour
const QString kDiscardQuestion =
    QStringLiteral("データを保存していませんが、破棄してもいいですか？");

class NewFileAndExport : public test::WindowOnEmulatedUnit
{
protected:
    void newFile(const QString& answer) { answerAndTrigger(answer, window->MenuFileNew); }
    void exportFft(const QString& answer) { answerAndTrigger(answer, window->MenuTextSave); }
    bool asked() const
    {
        for (const auto& shown : prompt.shown()) {
            if (shown.text == kDiscardQuestion)
                return true;
        }
        return false;
    }
};

TEST_F(NewFileAndExport, ANewFileNamesTheNextSaveAndEmptiesTheWindow)
{
    QDir(folder.root()).mkdir(QStringLiteral("first.last"));
    struct Case
    {
        const char* answer;
        const char* chosen;
    };
    const Case cases[] = {
        {"next", "next.DTA"},
        {"first.last/next", "first.last/next.DTA"}, // a dot in the folder does not count
        {"next.v2", "next.v2"},
        {"next.dta", "next.dta"},
    };
    QString offered = QStringLiteral("*.DTA");
    for (const Case& c : cases) {
        prompt.clear();
        newFile(folder.path(QString::fromUtf8(c.answer)));
        ASSERT_EQ(prompt.shown().size(), 1u); // no data: no question
        EXPECT_EQ(prompt.shown()[0].kind, QStringLiteral("save"));
        EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("Data files (*.DTA)|*.DTA"));
        EXPECT_EQ(prompt.shown()[0].text, offered);
        EXPECT_EQ(prompt.shown()[0].dialogTitle,
                  QStringLiteral("新規ファイル (次の計測データの保存先)"));
        const QString chosen = folder.path(QString::fromUtf8(c.chosen));
        EXPECT_EQ(window->state().autoSave.DataFileName, chosen);
        // Automatic saving is off: nothing will go to the chosen file, so no title names it.
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : 無題"));
        EXPECT_FALSE(QFileInfo::exists(chosen)); // nothing is written
        offered = chosen;
    }

    measure();
    window->state().dataSaved = true;
    newFile(folder.path(QStringLiteral("after")));
    EXPECT_FALSE(asked());
    EXPECT_FALSE(window->state().dataPresent);
    EXPECT_FALSE(window->state().dataSaved);
    EXPECT_EQ(PixelsOf(spectrumImage(), kRed), 0);
    EXPECT_EQ(PixelsOf(waveImage(), kRed), 0);
    EXPECT_EQ(window->EditPeakHz->text(), QStringLiteral("---"));
    EXPECT_EQ(window->EditRMS->text(), QStringLiteral("---"));
    EXPECT_TRUE(panel(1).isEmpty());
    EXPECT_TRUE(panel(2).isEmpty());
    EXPECT_FALSE(panel(0).isEmpty()); // the unit's identity stays
    // The next measurement is saved under the new name, which the title then shows.
    window->state().autoSave.fSaveDataFile = 1;
    measure();
    EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("after.DTA"))));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : after.DTA"));
    // With automatic saving on, a new file names the file the next measurement goes to.
    newFile(folder.path(QStringLiteral("then")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : then.DTA"));
}

TEST_F(NewFileAndExport, ANewFileAsksBeforeUnsavedDataIsDiscarded)
{
    measure();
    newFile(folder.path(QStringLiteral("next"))); // the question is answered Cancel
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].kind, QStringLiteral("okcancel"));
    EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("Korvex"));
    EXPECT_EQ(prompt.shown()[0].text, kDiscardQuestion);
    EXPECT_EQ(prompt.shown()[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(window->state().dataPresent);
    EXPECT_GT(PixelsOf(spectrumImage(), kRed), 100);

    prompt.clear();
    prompt.answerYes(true);
    window->MenuFileNew->trigger(); // the name given above is still to be answered
    EXPECT_TRUE(asked());
    EXPECT_FALSE(window->state().dataPresent);
    EXPECT_EQ(window->state().autoSave.DataFileName, folder.path(QStringLiteral("next.DTA")));
}

TEST_F(NewFileAndExport, WithAutomaticSavingOnlyDataTheSaveMissedIsAskedAbout)
{
    window->state().autoSave.fSaveDataFile = 1;
    window->state().autoSave.DataFileName = folder.path(QStringLiteral("auto.DTA"));
    measure();
    ASSERT_TRUE(window->state().dataSaved);
    newFile(folder.path(QStringLiteral("next")));
    EXPECT_FALSE(asked());
    EXPECT_FALSE(window->state().dataPresent);

    // The automatic save failed, or the user declined to replace the file it would have
    // gone to: the data is not stored anywhere, so it is not dropped unasked.
    const QByteArray autoSaved = folder.read(QStringLiteral("auto.DTA"));
    for (const QString& target : {folder.path(QStringLiteral("no such folder/x.DTA")),
                                  folder.path(QStringLiteral("auto.DTA"))}) {
        window->state().autoSave.DataFileName = target;
        prompt.clear();
        measure();
        EXPECT_FALSE(window->state().dataSaved) << target.toStdString();
        // The title names no file the data is not in.
        EXPECT_EQ(window->windowTitle(), QStringLiteral("*Korvex : 無題"));
        newFile(folder.path(QStringLiteral("next")));
        EXPECT_TRUE(asked()) << target.toStdString();
        EXPECT_TRUE(window->state().dataPresent);
    }
    // Declining is no failure: the question was the only box, and the file is as it was.
    EXPECT_EQ(prompt.shown().front().text, QStringLiteral("ファイル：") +
                                               folder.path(QStringLiteral("auto.DTA")) +
                                               QStringLiteral("があります。\n上書きしますか"));
    EXPECT_EQ(prompt.shown().size(), 2u);
    EXPECT_EQ(folder.read(QStringLiteral("auto.DTA")), autoSaved);
}

TEST_F(NewFileAndExport, ANameCodePage932CannotHoldIsRefusedWhereItIsChosen)
{
    measure();
    window->state().dataSaved = true;
    const QString refusal =
        QStringLiteral("ファイル名に、設定ファイルに保存できない文字があります：ü€\n"
                       "ほかの名前を選んで下さい");
    const WindowPicture before = picture();
    newFile(folder.path(QStringLiteral("Müller €")));
    saveAs(folder.path(QStringLiteral("ü€")));
    exportFft(folder.path(QStringLiteral("ü€ü")));
    const QStringList texts = prompt.texts();
    EXPECT_EQ(texts.filter(refusal).size(), 3) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompt.shown().back().icon, PromptIcon::Error);
    // Each ended as a cancelled choice does.
    EXPECT_TRUE(window->state().dataPresent);
    EXPECT_TRUE(window->state().autoSave.DataFileName.isEmpty());
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files),
              QStringList{QStringLiteral("Korvexini.prf")});
    expectSamePicture(picture(), before);

    // Japanese names are held and taken.
    saveAs(folder.path(QStringLiteral("計測１")));
    EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("計測１.DTA"))));

    // So is a name too long for the settings file's line.
    prompt.clear();
    saveAs(folder.path(QString(250, QLatin1Char('x'))));
    ASSERT_FALSE(prompt.shown().empty());
    EXPECT_EQ(prompt.shown().back().text,
              QStringLiteral("ファイル名（フォルダを含む）が長すぎて、設定ファイルに保存"
                             "できません\nほかの名前を選んで下さい"));
    EXPECT_EQ(window->state().autoSave.DataFileName, folder.path(QStringLiteral("計測１.DTA")));
}

// A line feed or carriage return would split the line the name is recorded on: the file
// would name another file.
TEST_F(NewFileAndExport, ANameWithControlCharactersIsRefusedWhereItIsChosen)
{
    measure();
    window->state().dataSaved = true;
    const struct
    {
        QString name;
        QString shown;
    } cases[] = {
        {QStringLiteral("lf\nx"), QStringLiteral("\\x0a")},
        {QStringLiteral("cr\rx\ty"), QStringLiteral("\\x0d\\x09")},
    };
    for (const auto& c : cases) {
        prompt.clear();
        saveAs(folder.path(c.name));
        exportFft(folder.path(c.name));
        const QString refusal =
            QStringLiteral("ファイル名に、設定ファイルに保存できない文字があります：") + c.shown +
            QStringLiteral("\nほかの名前を選んで下さい");
        EXPECT_EQ(prompt.texts().filter(refusal).size(), 2)
            << prompt.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files),
              QStringList{QStringLiteral("Korvexini.prf")});
}

TEST_F(NewFileAndExport, TheExportWritesTheSpectrumAndTheDataFileFollowsIt)
{
    measure();
    exportFft(folder.path(QStringLiteral("a.b.FFT")));
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("FFTファイル (*.FFT)|*.FFT"));
    EXPECT_EQ(prompt.shown()[0].dialogTitle, QStringLiteral("FFT結果出力"));
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("*.FFT"));
    const QByteArray table = folder.read(QStringLiteral("a.b.FFT"));
    EXPECT_TRUE(table.startsWith("DataFile:Korvex_FFT\r\n"));
    EXPECT_TRUE(table.contains(
        "\r\nDataFileName:" + folder.path(QStringLiteral("a.b.FFT")).toUtf8() + "\r\n"));
    EXPECT_TRUE(table.contains("\r\nfftnum:2047\r\n"));
    EXPECT_EQ(window->state().autoSave.DataFileName, folder.path(QStringLiteral("a.DTA")));
    // The title names no file: the data is in none, a.DTA included.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("*Korvex : 無題"));
    // The open dialog does not offer a.DTA, which does not exist, but its folder.
    prompt.answerFileName(QString());
    window->MenuDataLoad->trigger();
    EXPECT_EQ(prompt.shown().back().text, folder.root() + QLatin1Char('/'));

    // Dots in the folder do not move the data file elsewhere.
    QDir(folder.root()).mkdir(QStringLiteral("first.last"));
    exportFft(folder.path(QStringLiteral("first.last/run")));
    EXPECT_EQ(prompt.shown().back().text, folder.path(QStringLiteral("a.FFT")));
    EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("first.last/run.FFT"))));
    EXPECT_EQ(window->state().autoSave.DataFileName,
              folder.path(QStringLiteral("first.last/run.DTA")));

    // The next export offers the data file's name; declining to replace the file changes
    // nothing.
    const QByteArray first = folder.read(QStringLiteral("first.last/run.FFT"));
    window->state().autoSave.DataFileName = folder.path(QStringLiteral("x.DTA"));
    exportFft(folder.path(QStringLiteral("first.last/run.FFT")));
    EXPECT_EQ(prompt.shown()[prompt.shown().size() - 2].text, folder.path(QStringLiteral("x.FFT")));
    EXPECT_EQ(prompt.shown().back().text, QStringLiteral("ファイル：") +
                                              folder.path(QStringLiteral("first.last/run.FFT")) +
                                              QStringLiteral("があります。\n上書きしますか"));
    EXPECT_EQ(folder.read(QStringLiteral("first.last/run.FFT")), first);
    EXPECT_EQ(window->state().autoSave.DataFileName, folder.path(QStringLiteral("x.DTA")));
    EXPECT_EQ(prompt.texts().filter(QStringLiteral("できませんでした")).size(), 0);
}

} // namespace
} // namespace korvex
