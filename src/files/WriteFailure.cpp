// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/WriteFailure.h"

#include "files/FileStore.h"

#include <QFileInfo>
#include <QTemporaryFile>

namespace korvex {
namespace {

// Asked by trying: permission bits alone do not tell what this process may do (root, access
// lists, a read-only mount). The probe file goes at once.
bool mayCreateFileIn(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.korvex-probe-XXXXXX"));
    return probe.open();
}

} // namespace

QString WriteFailureReason(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("ファイル名がありません");
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("同じ名前のフォルダがあります");
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return QStringLiteral("フォルダ ") + folder.filePath() + QStringLiteral(" がありません");
    if (!folder.isDir())
        return folder.filePath() + QStringLiteral(" はフォルダではありません");
    if (file.exists() && IsWriteProtected(path))
        return QStringLiteral("ファイルに書き込む権限がありません");
    if (!file.exists() && !mayCreateFileIn(folder.filePath()))
        return QStringLiteral("フォルダ ") + folder.filePath() +
               QStringLiteral(" に書き込む権限がありません");
    return QStringLiteral(
        "書き込み中にエラーが起きました (ディスクの空き容量などを確認してください)");
}

} // namespace korvex
