// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace korvex {

class Prompt;

// One Korvex per user: a lock file marks the running instance, and a local server lets a
// second start ask it to come to the front. A lock left behind by a crashed instance is
// recognised as stale (its process is gone) and taken over.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The lock and the server live in `folder`, by default the user's runtime folder.
    explicit SingleInstance(const QString& folder = QString());
    ~SingleInstance() override;

    // True when this process is the first instance; it then serves raise requests.
    bool claim();
    // After a failed claim: true when the lock could not be written at all (a full disk, a
    // file-size limit, a folder the user may not write), rather than held by another start.
    bool lockUnwritable() const { return m_lockUnwritable; }

    // For a second start: tells the user and asks the running instance to raise its window.
    // Silent when no running window answers. Returns the exit code of the second start, 1.
    int handleSecondStart(Prompt& prompt);

    // For a second start given a file: hands the file to the running instance, which opens it
    // and comes to the front. Returns 0 once handed over, 1 when no running window answers.
    int handOverFile(const QString& path);

    QString lockPath() const;
    QString serverName() const;

signals:
    void raiseRequested();
    void openRequested(const QString& path);

private:
    void onNewConnection();
    bool sendRequest(const QByteArray& request);

    QString m_folder;
    QLockFile m_lock;
    bool m_lockUnwritable = false;
    QLocalServer m_server;
};

} // namespace korvex
