// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppSetup.h"
#include "app/QtPrompt.h"
#include "app/TerminationSignal.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QIcon>
#include <QPrinter>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <fcntl.h>

namespace korvex {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment
{
public:
    // The constructor records whether the variable existed, and its old value, before overwriting
    // it. That lets the destructor tell an unset variable from one set to an empty value.
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one, so m_had
        // decides whether to restore the old value or remove the variable.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name passed in must outlive the object. String literals are
    // used here.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

TEST(AppSetup, OnlyABuildFolderKeepsTheSettingsBesideTheProgram)
{
    test::TempFolder folder;
    const QString build = folder.path("build");
    const QString installed = folder.path("prefix/bin"); // cmake --install --prefix DIR
    QDir().mkpath(build);
    QDir().mkpath(installed);
    // The CMakeCache.txt file is what marks "build" as a build folder. The installed folder gets
    // none, so only "build" keeps its settings beside the program.
    folder.write("build/CMakeCache.txt", "CMAKE_PROJECT_NAME:STATIC=Korvex\n");
    // On Linux, Qt's config location follows XDG_CONFIG_HOME, so the user settings path lands
    // inside the temporary folder.
    const ScopedEnvironment config("XDG_CONFIG_HOME", folder.path("config").toUtf8());

    EXPECT_EQ(SettingsPathFor(build), build + "/Korvexini.prf");
    const QString user =
        folder.path("config/") + QCoreApplication::applicationName() + "/Korvexini.prf";
    // Both the install prefix and a system folder fall back to the per-user path under the config
    // folder.
    EXPECT_EQ(SettingsPathFor(installed), user);
    EXPECT_EQ(SettingsPathFor("/usr/bin"), user);
    EXPECT_TRUE(QFileInfo(user).dir().exists()) << "the settings folder is made";
}

TEST(AppSetup, TheWindowCarriesTheIconAndTheDesktopFileName)
{
    SetProgramIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), "korvex");
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(48, 48).isNull());
}

// This is a global because a Qt message handler is a plain function pointer and cannot capture.
QStringList g_logged;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_logged << text;
}

// The page set-up logs nothing of its own, and what others log still arrives.
TEST(QtPromptDialogs, PageSetUpLogsNoQtWarnings)
{
    g_logged.clear();
    // The recorder is installed before the dialog opens so that anything the dialog logs is
    // caught. The previous handler is put back afterwards.
    const QtMessageHandler previous = qInstallMessageHandler(&recordMessage);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // setUpPage blocks in a modal dialog. This timer is queued first and fires inside the dialog's
    // event loop: it repaints the dialog, then closes it 200 ms later so the call returns.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog)
            dialog->repaint(); // the page preview draws its lines of text
        QTimer::singleShot(200, [] {
            if (QWidget* open = QApplication::activeModalWidget())
                open->close();
        });
    });
    QtPrompt().setUpPage(printer);
    // This message is logged after the dialog while the recorder is still installed. Finding it
    // proves that the recorder was not replaced.
    qWarning("after the dialog");
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_logged.filter("QPageSetupDialog").size(), 0) << g_logged.join('\n').toStdString();
    EXPECT_EQ(g_logged.filter("Point size").size(), 0) << g_logged.join('\n').toStdString();
    EXPECT_TRUE(g_logged.contains("after the dialog"));
}

// The sockets open in this process, by descriptor.
QStringList openSockets()
{
    QStringList sockets;
    // Each entry in /proc/self/fd is a link to what the descriptor refers to, and for sockets the
    // target reads "socket:". QDir::System is needed because QDir lists sockets only with that
    // flag.
    const QDir descriptors("/proc/self/fd");
    for (const QString& name : descriptors.entryList(QDir::Files | QDir::System)) {
        if (QFileInfo(descriptors.filePath(name)).symLinkTarget().contains("socket:"))
            sockets << name;
    }
    return sockets;
}

TEST(TerminationSignal, ItsSocketPairIsNotHandedToStartedPrograms)
{
    // This snapshot is taken first so that only descriptors created by the call are checked.
    const QStringList before = openSockets();
    CloseWindowsOnTerminationSignal();
    int added = 0;
    for (const QString& name : openSockets()) {
        if (before.contains(name))
            continue;
        ++added;
        // With FD_CLOEXEC set, the descriptor is closed on exec, so programs started later do not
        // inherit it.
        EXPECT_TRUE(::fcntl(name.toInt(), F_GETFD) & FD_CLOEXEC) << "descriptor " << name.toInt();
    }
    // Exactly two new sockets are expected: the two ends of the pair.
    EXPECT_EQ(added, 2);
}

} // namespace
} // namespace korvex
