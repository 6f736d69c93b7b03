// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace korvex {

// Opens a file for reading through a stream (unbuffered: the readers keep their own buffer).
// False with the reason in `reason` when it does not exist, cannot be read or is a folder.
bool OpenForReading(QFile& file, QString& reason);

// As OpenForReading, for files that must be plain files: a FIFO, a device or a socket is
// refused without being opened (opening a FIFO would wait for a writer).
bool OpenPlainFileForReading(QFile& file, QString& reason);

// True when an existing target may not be written by this user: the user lacks write
// permission, the file has no write permission for anyone (which would not stop root), or it
// is not a plain file at all. A symbolic link is judged by the file it names.
bool IsWriteProtected(const QString& path);

// Writes a file so that it is either completely replaced or left as it was: the bytes go to a
// temporary file beside the target (a short hidden name of its own, ".korvex-HASH-XXXXXX",
// so that a target name of any length the file system takes can be written), are flushed to
// disk, and only then replace the target, keeping its permissions. Temporaries of the same
// target that a killed save left behind are removed first once they are old enough; a
// termination signal during the write removes the temporary (TemporaryFiles.h). A symbolic
// link stays a link: the file it names is replaced. Where the folder cannot take a new file
// but the file itself may be written, the file is written in place instead; its room is
// reserved first, so a full disk or a size limit still fails before any old byte is changed.
// False when anything fails on the way (a write-protected target included); no temporary
// file is left behind.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Copies a plain file as WriteFileAtomically writes one, without reading it whole into memory.
bool CopyFileAtomically(const QString& from, const QString& to);

// The start of the names of the temporaries WriteFileAtomically writes for `target`, in
// the target's folder: the rest of such a name is six random characters.
QString TemporaryNamePrefix(const QString& target);

// A write beyond the file-size limit (ulimit -f) would end the process with SIGXFSZ; after
// this call such a write fails instead and is reported like a full disk. Called once at start.
void ReportFileSizeLimitAsWriteError();

} // namespace korvex
