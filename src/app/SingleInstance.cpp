// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include "messages/Prompt.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace korvex {
namespace {

// Requests are single lines: "raise", or "open " and the path in base64 (a path may hold
// any character but NUL, line feeds included).
constexpr const char* kRaiseRequest = "raise\n";
constexpr const char* kOpenRequest = "open ";
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;

// The user's runtime folder; without a usable one, a folder of this user's own in /tmp.
QString runtimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty())
        return folder;
    return QDir(QDir::tempPath()).filePath(QStringLiteral("korvex-%1").arg(::getuid()));
}

} // namespace

SingleInstance::SingleInstance(const QString& folder)
    : m_folder(folder.isEmpty() ? runtimeFolder() : folder),
      m_lock(QDir(m_folder).filePath(QStringLiteral("Korvex.lock")))
{
    // A lock only goes stale when its process has gone, never by age: a measurement may
    // run for days.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("Korvex.lock"));
}

QString SingleInstance::serverName() const
{
    return QDir(m_folder).filePath(QStringLiteral("Korvex"));
}

bool SingleInstance::claim()
{
    m_lockUnwritable = !QDir().mkpath(m_folder);
    if (m_lockUnwritable)
        return false;
    if (!m_lock.tryLock(0)) {
        m_lockUnwritable = m_lock.error() != QLockFile::LockFailedError;
        return false;
    }
    // A socket left by a crashed instance would block listen(); the lock proves it is dead.
    QLocalServer::removeServer(serverName());
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(serverName());
    return true;
}

int SingleInstance::handleSecondStart(Prompt& prompt)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return 1;
    prompt.message(ProgramCaption(), QStringLiteral("Korvex はすでに起動しています"),
                   PromptIcon::Error);
    socket.write(kRaiseRequest);
    socket.waitForBytesWritten(kWriteTimeoutMs);
    socket.disconnectFromServer();
    return 1;
}

int SingleInstance::handOverFile(const QString& path)
{
    return sendRequest(kOpenRequest + path.toUtf8().toBase64() + '\n') ? 0 : 1;
}

bool SingleInstance::sendRequest(const QByteArray& request)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(request);
    const bool written = socket.waitForBytesWritten(kWriteTimeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    return written;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray request = socket->readLine();
                if (request == kRaiseRequest) {
                    emit raiseRequested();
                } else if (request.startsWith(kOpenRequest)) {
                    const QByteArray encoded = request.mid(qstrlen(kOpenRequest)).trimmed();
                    const QString path = QString::fromUtf8(QByteArray::fromBase64(encoded));
                    if (!path.isEmpty())
                        emit openRequested(path);
                }
            }
        });
    }
}

} // namespace korvex
