// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where bytes reach the disk: links, protected targets, read-only folders,
// size limits, and never a temporary file left behind.
#include "files/FileStore.h"
#include "files/TemporaryFiles.h"
#include "support/FileAccessAsUser.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
        m_root = ::open(QFile::encodeName(folder.root()).constData(), O_PATH | O_DIRECTORY);
    }
    ~FileStoreTest() override { ::close(m_root); }

    // The path of a file in the test's folder as an ordinary user can reach it whatever the
    // folders above allow (a temporary folder of mode 0700 bars everyone else): through
    // this process's own descriptor of the folder, whose permissions alone then count.
    QString userPath(const QString& name) const
    {
        return QStringLiteral("/proc/self/fd/%1/%2").arg(m_root).arg(name);
    }

    test::TempFolder folder;

private:
    int m_root = -1;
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
        EXPECT_FALSE(WriteFileAtomically(userPath("data/readonly.DTA"), "replaced\r\n"));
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
        EXPECT_TRUE(WriteFileAtomically(userPath("data/run.DTA"), "new\r\n"));
        // A new file cannot be made there.
        EXPECT_FALSE(WriteFileAtomically(userPath("data/other.DTA"), "x\r\n"));
        // Under a size limit the room is reserved first: the old content stays whole.
        test::FileSizeLimit limit(1000);
        EXPECT_FALSE(WriteFileAtomically(userPath("data/run.DTA"), QByteArray(5000, 'y')));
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

// The temporary name is a short one of its own: a target name of the longest length the
// file system takes (255 bytes) can still be written beside its temporary.
TEST_F(FileStoreTest, TargetNamesUpToTheFileSystemLimitAreWritten)
{
    for (const QString& name : {QString(251, QLatin1Char('a')) + QStringLiteral(".pdf"),
                                QString(83, QChar(0x8A08)) + QStringLiteral("aa.pdf")}) {
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        const QString path = folder.path(QStringLiteral("data/") + name);
        EXPECT_TRUE(WriteFileAtomically(path, "first\r\n"));
        EXPECT_TRUE(WriteFileAtomically(path, "second\r\n"));
        EXPECT_EQ(folder.read(QStringLiteral("data/") + name), QByteArray("second\r\n"));
        EXPECT_EQ(filesIn(folder.path("data")), QStringList{name});
        ASSERT_TRUE(QFile::remove(path));
    }
}

// A save that was killed leaves its temporary; the next save of the same target removes it
// once nothing has written to it for a while, and nothing else.
TEST_F(FileStoreTest, AStaleTemporaryOfTheTargetIsRemovedByItsNextSave)
{
    const QString target = folder.write("data/run.DTA", "old\r\n");
    const QString prefix = TemporaryNamePrefix(target);
    const QString otherPrefix = TemporaryNamePrefix(folder.path("data/other.DTA"));
    ASSERT_NE(prefix, otherPrefix);
    const struct
    {
        QString name;
        int minutesOld;
        bool removed;
    } entries[] = {
        {prefix + QStringLiteral("Ab12Cd"), 20, true},
        {prefix + QStringLiteral("Ef34Gh"), 1, false},       // may be a save in progress
        {otherPrefix + QStringLiteral("Ab12Cd"), 20, false}, // another target's
        {prefix + QStringLiteral("Ab12Cd7"), 20, false},     // not of the pattern
        {QStringLiteral("run.DTA.backup"), 20, false},       // the user's own
    };
    const time_t now = ::time(nullptr);
    for (const auto& e : entries) {
        const QString path = folder.write(QStringLiteral("data/") + e.name, "left\r\n");
        const struct timespec times[2] = {{now - e.minutesOld * 60, 0},
                                          {now - e.minutesOld * 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    ASSERT_TRUE(QDir(folder.path("data")).mkdir(prefix + QStringLiteral("Zz99Yy")));

    ASSERT_TRUE(WriteFileAtomically(target, "new\r\n"));
    for (const auto& e : entries) {
        EXPECT_EQ(QFileInfo::exists(folder.path(QStringLiteral("data/") + e.name)), !e.removed)
            << e.name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder.path(QStringLiteral("data/") + prefix + "Zz99Yy")).isDir());
    EXPECT_EQ(folder.read("data/run.DTA"), QByteArray("new\r\n"));
}

// Ctrl-C or SIGTERM while a large file is being written: the process ends by the signal and
// its temporary goes with it.
TEST_F(FileStoreTest, ATerminationSignalDuringAWriteLeavesNoTemporary)
{
    const QString target = folder.path("data/large.DTA");
    const QByteArray target8 = QFile::encodeName(target);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RemoveTemporariesOnTerminationSignals();
            const QByteArray bytes(8 << 20, 'x');
            for (;;)
                WriteFileAtomically(target, bytes);
        }
        // Once the target exists the child is writing it over and over, nearly always in a
        // temporary; wherever the signal lands, none may be left.
        struct stat written = {};
        int early = 0;
        while (::stat(target8.constData(), &written) != 0 || written.st_size != (8 << 20)) {
            ASSERT_EQ(::waitpid(child, &early, WNOHANG), 0) << "the writer ended early";
            ::usleep(10000);
        }
        ASSERT_EQ(::kill(child, signalNumber), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
        EXPECT_EQ(filesIn(folder.path("data")), QStringList{"large.DTA"}) << signalNumber;
        ASSERT_TRUE(QFile::remove(target));
    }
}

// A temporary created while a termination signal is held back is registered before the
// signal can end the process.
TEST_F(FileStoreTest, APendingTemporaryIsRemovedByTheSignalHandler)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RemoveTemporariesOnTerminationSignals();
        QByteArray pattern = QFile::encodeName(folder.path("data/.pending-XXXXXX"));
        const PendingTemporary pending(pattern);
        if (!pending.valid())
            ::_exit(3);
        ::raise(SIGTERM);
        ::_exit(4); // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(filesIn(folder.path("data")).isEmpty());
}

} // namespace
} // namespace korvex
