#include "app/AppSetup.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QIcon>

#include <gtest/gtest.h>

namespace korvex {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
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
    folder.write("build/CMakeCache.txt", "CMAKE_PROJECT_NAME:STATIC=Korvex\n");
    const ScopedEnvironment config("XDG_CONFIG_HOME", folder.path("config").toUtf8());

    EXPECT_EQ(SettingsPathFor(build), build + "/Korvexini.prf");
    const QString user =
        folder.path("config/") + QCoreApplication::applicationName() + "/Korvexini.prf";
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

} // namespace
} // namespace korvex
