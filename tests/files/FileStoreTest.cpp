// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where bytes reach the disk: links, protected targets, read-only folders,
// size limits, and never a temporary file left behind.
#include "files/FileStore.h"
#include "support/FileAccessAsUser.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace korvex {
namespace {

// Every file in a folder, so that a temporary file left behind shows.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

class FileStoreTest : public ::testing::Test
{
protected:
    FileStoreTest()
    {
        // Open to an ordinary user too (FileAccessAsUser).
        setMode(folder.root(), 0777);
        QDir(folder.root()).mkdir(QStringLiteral("data"));
        setMode(folder.path("data"), 0777);
    }

    test::TempFolder folder;
};

TEST_F(FileStoreTest, SavingThroughALinkReplacesTheFileItNamesAndKeepsTheLink)
{
    const QString target = folder.write("data/run.DTA", "old\r\n");
    const struct
    {
        const char* link;
        QString pointsTo;
    } links[] = {
        {"relative.DTA", QStringLiteral("data/run.DTA")},
        {"absolute.DTA", target},
        {"chain.DTA", QStringLiteral("relative.DTA")},
    };
    for (const auto& l : links) {
        const QString link = folder.path(QString::fromLatin1(l.link));
        ASSERT_TRUE(QFile::link(l.pointsTo, link));
        const QByteArray text = QByteArray("new through ") + l.link + "\r\n";
        ASSERT_TRUE(WriteFileAtomically(link, text)) << l.link;
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << l.link;
        EXPECT_EQ(folder.read("data/run.DTA"), text) << l.link;
    }
    EXPECT_EQ(filesIn(folder.path("data")), QStringList{"run.DTA"});
}

TEST_F(FileStoreTest, ALinkToNoFileCreatesTheFileAndALoopOfLinksFails)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("data/new.DTA"), folder.path("dangling.DTA")));
    ASSERT_TRUE(WriteFileAtomically(folder.path("dangling.DTA"), "made\r\n"));
    EXPECT_EQ(folder.read("data/new.DTA"), QByteArray("made\r\n"));

    ASSERT_TRUE(QFile::link(QStringLiteral("b.DTA"), folder.path("a.DTA")));
    ASSERT_TRUE(QFile::link(QStringLiteral("a.DTA"), folder.path("b.DTA")));
    EXPECT_FALSE(WriteFileAtomically(folder.path("a.DTA"), "loop\r\n"));
    EXPECT_TRUE(IsWriteProtected(folder.path("a.DTA")));
}

TEST_F(FileStoreTest, TargetsTheUserMayNotWriteAreRefusedAndKeptAsTheyWere)
{
    const QString readOnly = folder.write("data/readonly.DTA", "keep\r\n");
    setMode(readOnly, 0444);
    QDir(folder.root()).mkdir(QStringLiteral("folder.DTA"));
    const QString linkToReadOnly = folder.path("link.DTA");
    ASSERT_TRUE(QFile::link(readOnly, linkToReadOnly));
    for (const QString& path :
         {readOnly, folder.path("folder.DTA"), linkToReadOnly, QStringLiteral("/dev/null")}) {
        EXPECT_TRUE(IsWriteProtected(path)) << path.toStdString();
        EXPECT_FALSE(WriteFileAtomically(path, "replaced\r\n")) << path.toStdString();
    }
    {
        test::FileAccessAsUser user;
        EXPECT_FALSE(WriteFileAtomically(readOnly, "replaced\r\n"));
    }
    EXPECT_EQ(folder.read("data/readonly.DTA"), QByteArray("keep\r\n"));
    EXPECT_TRUE(QFileInfo(folder.path("folder.DTA")).isDir());
    EXPECT_EQ(filesIn(folder.path("data")), QStringList{"readonly.DTA"});
    EXPECT_FALSE(IsWriteProtected(folder.path("data/new.DTA")));
}

TEST_F(FileStoreTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace)
{
    const QString path = folder.write("data/run.DTA", "old contents\r\n");
    setMode(path, 0666);
    setMode(folder.path("data"), 0555);
    struct stat before = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    {
        test::FileAccessAsUser user;
        EXPECT_TRUE(WriteFileAtomically(path, "new\r\n"));
        // A new file cannot be made there.
        EXPECT_FALSE(WriteFileAtomically(folder.path("data/other.DTA"), "x\r\n"));
        // Under a size limit the room is reserved first: the old content stays whole.
        test::FileSizeLimit limit(1000);
        EXPECT_FALSE(WriteFileAtomically(path, QByteArray(5000, 'y')));
    }
    struct stat after = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // the same file, not a replacement
    EXPECT_EQ(folder.read("data/run.DTA"), QByteArray("new\r\n"));
    EXPECT_EQ(filesIn(folder.path("data")), QStringList{"run.DTA"});
    setMode(folder.path("data"), 0777);
}

TEST_F(FileStoreTest, AFailedWriteLeavesNoTemporaryFileAndTheOldFileWhole)
{
    const QString path = folder.write("data/run.DTA", "old\r\n");
    {
        test::FileSizeLimit limit(1000);
        EXPECT_FALSE(WriteFileAtomically(path, QByteArray(5000, 'y')));
        EXPECT_FALSE(CopyFileAtomically(path + QStringLiteral("x"), path));
    }
    EXPECT_EQ(folder.read("data/run.DTA"), QByteArray("old\r\n"));
    EXPECT_EQ(filesIn(folder.path("data")), QStringList{"run.DTA"});
}

TEST_F(FileStoreTest, ACopyHasEveryByteAndKeepsTheOriginal)
{
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i * 7);
    const QString from = folder.write("data/Korvexini.prf", bytes);
    ASSERT_TRUE(CopyFileAtomically(from, from + QStringLiteral(".bak")));
    EXPECT_EQ(folder.read("data/Korvexini.prf.bak"), bytes);
    EXPECT_EQ(folder.read("data/Korvexini.prf"), bytes);
    EXPECT_FALSE(CopyFileAtomically(folder.path("data/none.prf"), folder.path("data/none.bak")));
    EXPECT_FALSE(CopyFileAtomically(folder.path("data"), folder.path("folder.bak")));
}

} // namespace
} // namespace korvex
