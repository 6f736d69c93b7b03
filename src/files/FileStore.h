#pragma once

#include <QByteArray>
#include <QString>

namespace korvex {

// Reads a whole file; false when it does not exist or cannot be read.
bool ReadWholeFile(const QString& path, QByteArray& bytes);

// Writes a file so that it is either completely replaced or left as it was: the bytes go to a
// temporary file beside the target, are flushed to disk, and only then replace the target.
// False when anything fails on the way (the target is then untouched).
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace korvex
