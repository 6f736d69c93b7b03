// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/WriteFailure.h"
#include "support/FileAccessAsUser.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace korvex {
namespace {

// Checks that WriteFailureReason gives the exact Japanese message for each way a write can fail:
// an empty path, a path naming an existing folder, a missing parent folder, a parent that is a
// plain file, a folder without write permission, a file without write permission, and, for a
// writable path, a general write error that asks the user to check free disk space. The folder is
// prepared first: a subfolder, a read-only folder, a read-only file, a plain file, and a root
// opened to other users. Only then is test::FileAccessAsUser created, and every check runs while
// it is alive, as the comment before the permissions says, as an ordinary user.
TEST(WriteFailure, TellsTheUserWhyAFileCouldNotBeWritten)
{
    test::TempFolder folder;
    QDir(folder.root()).mkdir(QStringLiteral("sub"));
    QDir(folder.root()).mkdir(QStringLiteral("read-only"));
    const QString readOnly = folder.path(QStringLiteral("read-only"));
    const QString protectedFile = folder.write(QStringLiteral("kept.DTA"), "x");
    const QString notAFolder = folder.write(QStringLiteral("plain"), "x");
    // Open to the ordinary user the check runs as, except where the case says otherwise.
    QFile::setPermissions(folder.root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadOther | QFile::ExeOther |
                                             QFile::WriteOther);
    QFile::setPermissions(readOnly,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(protectedFile, QFile::ReadOwner | QFile::ReadOther);
    struct Case
    {
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("ファイル名がありません")},
        {folder.path(QStringLiteral("sub")), QStringLiteral("同じ名前のフォルダがあります")},
        {folder.path(QStringLiteral("gone/run.DTA")), QStringLiteral("フォルダ ") +
                                                          folder.path(QStringLiteral("gone")) +
                                                          QStringLiteral(" がありません")},
        {notAFolder + QStringLiteral("/run.DTA"),
         notAFolder + QStringLiteral(" はフォルダではありません")},
        {readOnly + QStringLiteral("/run.DTA"),
         QStringLiteral("フォルダ ") + readOnly + QStringLiteral(" に書き込む権限がありません")},
        {protectedFile, QStringLiteral("ファイルに書き込む権限がありません")},
        {folder.path(QStringLiteral("run.DTA")),
         QStringLiteral(
             "書き込み中にエラーが起きました (ディスクの空き容量などを確認してください)")},
    };
    test::FileAccessAsUser user;
    for (const Case& c : cases)
        EXPECT_EQ(WriteFailureReason(c.path), c.reason) << c.path.toStdString();
}

} // namespace
} // namespace korvex
