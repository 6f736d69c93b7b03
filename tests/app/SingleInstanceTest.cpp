// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace korvex {
namespace {

// Starts the real program in its own folder, with its Korvexini.prf in the folder's "config"
// and the lock and socket in `runtime`.
class KorvexProcess
{
public:
    KorvexProcess(const test::TempFolder& folder, const QString& runtime)
    {
        const QString program = folder.path(QStringLiteral("korvex"));
        if (!QFile::exists(program))
            QFile::copy(QStringLiteral(KORVEX_EXECUTABLE), program);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           folder.path(QStringLiteral("config")));
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(program);
        m_process.start();
        m_process.waitForStarted();
    }
    ~KorvexProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

class SingleInstanceTest : public ::testing::Test
{
protected:
    SingleInstanceTest()
    {
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
    }
    QString runtime() const { return folder.path(QStringLiteral("runtime")); }

    // True once a started Korvex answers on its local socket.
    bool waitUntilServing() const
    {
        const QString socket = QDir(runtime()).filePath(QStringLiteral("Korvex"));
        return QTest::qWaitFor(
            [&socket] {
                QLocalSocket probe;
                probe.connectToServer(socket);
                return probe.waitForConnected(100);
            },
            10000);
    }

    static void terminate(KorvexProcess& korvex)
    {
        ::kill(static_cast<pid_t>(korvex.process().processId()), SIGTERM);
        ASSERT_TRUE(korvex.process().waitForFinished(10000));
    }

    test::TempFolder folder;
};

TEST_F(SingleInstanceTest, ASecondStartTellsTheUserAndEndsWithOne)
{
    KorvexProcess first(folder, runtime());
    ASSERT_TRUE(waitUntilServing());

    test::RecordingPrompt prompt;
    SingleInstance second(runtime());
    ASSERT_FALSE(second.claim());
    EXPECT_EQ(second.handleSecondStart(prompt), 1);
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("Korvex"));
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("Korvex はすでに起動しています"));
    EXPECT_EQ(prompt.shown()[0].icon, PromptIcon::Error);

    // The first instance runs on, and closes cleanly with its settings written.
    EXPECT_EQ(first.process().state(), QProcess::Running);
    terminate(first);
    EXPECT_EQ(first.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.process().exitCode(), 0);
    EXPECT_TRUE(QFile::exists(folder.path(QStringLiteral("config/Korvex/Korvexini.prf"))));
}

TEST_F(SingleInstanceTest, ASecondStartWithoutAnAnsweringWindowEndsSilently)
{
    // The lock is held, but nobody serves the socket.
    QLockFile lock(QDir(runtime()).filePath(QStringLiteral("Korvex.lock")));
    ASSERT_TRUE(lock.tryLock(0));
    KorvexProcess second(folder, runtime());
    // A message box would wait for an answer and the program would not end.
    ASSERT_TRUE(second.process().waitForFinished(10000));
    EXPECT_EQ(second.process().exitCode(), 1);
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("config/Korvex/Korvexini.prf"))));
}

TEST_F(SingleInstanceTest, ALockThatCannotBeWrittenIsReportedNotFatal)
{
    // Under a file-size limit of zero the lock's first byte is too many.
    QProcess korvex;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
    korvex.setProcessEnvironment(environment);
    korvex.start(QStringLiteral("bash"),
                 {"-c", QStringLiteral("ulimit -f 0; exec \"%1\"").arg(KORVEX_EXECUTABLE)});
    QString err;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            err += QString::fromUtf8(korvex.readAllStandardError());
            return err.contains(QStringLiteral("を書き込めないため起動できません")) ||
                   korvex.state() == QProcess::NotRunning;
        },
        10000));
    EXPECT_TRUE(err.contains(QStringLiteral("Korvex.lock"))) << err.toStdString();
    // Its message box is closed by the termination signal.
    ::kill(static_cast<pid_t>(korvex.processId()), SIGTERM);
    ASSERT_TRUE(korvex.waitForFinished(10000));
    EXPECT_EQ(korvex.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(korvex.exitCode(), 1);
}

TEST_F(SingleInstanceTest, ALockLeftByACrashDoesNotBlockTheNextStart)
{
    {
        KorvexProcess crashed(folder, runtime());
        ASSERT_TRUE(waitUntilServing());
        crashed.process().kill();
        ASSERT_TRUE(crashed.process().waitForFinished(30000));
    }
    ASSERT_TRUE(QFile::exists(QDir(runtime()).filePath(QStringLiteral("Korvex.lock"))));

    KorvexProcess next(folder, runtime());
    ASSERT_TRUE(waitUntilServing()) << "the next start gave up";
    test::RecordingPrompt prompt;
    SingleInstance third(runtime());
    EXPECT_FALSE(third.claim());
    EXPECT_EQ(third.handleSecondStart(prompt), 1);
    EXPECT_EQ(prompt.shown().size(), 1u);
    terminate(next);
}

// A settings file that is a FIFO would wait for a writer at start; it is refused (the
// program tells it cannot keep its settings) and the termination signal ends the program.
TEST_F(SingleInstanceTest, ASettingsFileThatIsAFifoDoesNotHoldTheStart)
{
    const QString settings = folder.path(QStringLiteral("Korvexini.prf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    KorvexProcess korvex(folder, runtime());
    // Running, on its way or showing its message: a start that hung on the FIFO would look
    // the same here, but would not end on the signal below.
    EXPECT_FALSE(korvex.process().waitForFinished(2000));
    ::kill(static_cast<pid_t>(korvex.process().processId()), SIGTERM);
    EXPECT_TRUE(korvex.process().waitForFinished(30000));
    EXPECT_EQ(QFileInfo(settings).isFile(), false);
    EXPECT_TRUE(QFileInfo::exists(settings));
}

TEST_F(SingleInstanceTest, AFileIsHandedToTheRunningInstanceUnchanged)
{
    SingleInstance first(runtime());
    ASSERT_TRUE(first.claim());
    QSignalSpy opened(&first, &SingleInstance::openRequested);
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    // Any character a path may hold travels, a line feed included.
    const QString path = QStringLiteral("/home/first.last/計測 データ/odd\nname.DTA");
    SingleInstance second(runtime());
    ASSERT_FALSE(second.claim());
    EXPECT_EQ(second.handOverFile(path), 0);
    ASSERT_TRUE(opened.wait(30000));
    EXPECT_EQ(opened.takeFirst().at(0).toString(), path);
    EXPECT_TRUE(raised.isEmpty());
}

TEST_F(SingleInstanceTest, AFileCannotBeHandedOverWhenNobodyAnswers)
{
    QLockFile lock(QDir(runtime()).filePath(QStringLiteral("Korvex.lock")));
    ASSERT_TRUE(lock.tryLock(0));
    SingleInstance second(runtime());
    ASSERT_FALSE(second.claim());
    EXPECT_EQ(second.handOverFile(QStringLiteral("/tmp/a.DTA")), 1);
}

} // namespace
} // namespace korvex
