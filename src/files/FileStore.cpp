// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileStore.h"

#include "files/TemporaryFiles.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace korvex {
namespace {

constexpr int kMaxLinkDepth = 40; // as the kernel follows them
constexpr size_t kCopyChunk = 65536;
// A temporary of a save that was killed (SIGKILL, a power cut) is removed by a later save of
// the same target once nothing has written to it for this long: no save takes that long.
constexpr time_t kStaleAfterSeconds = 15 * 60;
constexpr int kRandomPart = 6; // the XXXXXX that mkstemp fills in

// Writes the whole content to a file descriptor; false on any failure.
using ContentWriter = std::function<bool(int fd)>;

// Writes every byte or reports failure; a short write (disk full, file too large) is a
// failure, not a partial success.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The file a path names once every symbolic link on the way is followed (a relative link is
// taken from the link's own folder); empty for a loop of links.
QByteArray followLinks(QByteArray path)
{
    for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
        struct stat link = {};
        if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return path;
        QByteArray target(4096, '\0');
        const ssize_t length =
            ::readlink(path.constData(), target.data(), static_cast<size_t>(target.size()));
        if (length < 0 || length >= target.size())
            return {};
        target.truncate(length);
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    return {};
}

QByteArray fileNameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The start of the temporary names for one target: ".korvex-", a hash of the target's file
// name, "-". The name stays short whatever the target's length (a target name of 255 bytes
// must still get a temporary beside it), is hidden like other programs' temporaries, and
// tells which target a left-over temporary belongs to.
QByteArray temporaryPrefix(const QByteArray& target)
{
    quint64 hash = 14695981039346656037ull; // FNV-1a, 64 bits
    for (const char c : fileNameOf(target)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return ".korvex-" + QByteArray::number(hash, 16).rightJustified(16, '0') + '-';
}

// Removes the temporaries a killed save of this target left: same prefix, the random part
// after it, a plain file of this user, untouched for kStaleAfterSeconds. Anything else in
// the folder is left alone.
void removeStaleTemporaries(const QByteArray& target)
{
    const QByteArray folder = folderOf(target);
    const QByteArray prefix = temporaryPrefix(target);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || name.size() != prefix.size() + kRandomPart)
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat file = {};
        if (::lstat(path.constData(), &file) == 0 && S_ISREG(file.st_mode) &&
            file.st_uid == ::geteuid() && now - file.st_mtime >= kStaleAfterSeconds)
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

bool isProtected(const QByteArray& target)
{
    struct stat file = {};
    if (::stat(target.constData(), &file) != 0)
        return errno != ENOENT; // a new file is not protected; one we cannot even look at is
    if (!S_ISREG(file.st_mode))
        return true;
    return ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0 ||
           (file.st_mode & 0222) == 0;
}

// New files get the usual permissions (0666 less the umask); a replaced file keeps its own.
mode_t modeFor(const QByteArray& target)
{
    struct stat existing = {};
    if (::stat(target.constData(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncFolderOf(const QByteArray& target)
{
    const int fd = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The file itself is rewritten: its room is reserved before the first byte changes, so a
// full disk or a size limit fails while the old content is still whole.
bool writeInPlace(const QByteArray& target, qint64 size, const ContentWriter& writeContent)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const int reserved = size > 0 ? ::posix_fallocate(fd, 0, size) : 0;
    const bool written =
        reserved == 0 && writeContent(fd) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

bool writeReplacing(const QString& path, qint64 size, const ContentWriter& writeContent)
{
    if (path.isEmpty())
        return false;
    const QByteArray target = followLinks(QFile::encodeName(path));
    if (target.isEmpty() || isProtected(target))
        return false;
    removeStaleTemporaries(target);
    QByteArray temporary = folderOf(target) + '/' + temporaryPrefix(target) + "XXXXXX";
    PendingTemporary pending(temporary);
    const int fd = pending.fd();
    if (!pending.valid()) {
        // A folder that takes no new file may still hold a file this user may write.
        const bool folderClosed = errno == EACCES || errno == EPERM;
        return folderClosed && ::access(target.constData(), F_OK) == 0 &&
               writeInPlace(target, size, writeContent);
    }
    const bool written = ::fchmod(fd, modeFor(target)) == 0 && writeContent(fd) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    pending.release();
    syncFolderOf(target);
    return true;
}

} // namespace

bool OpenForReading(QFile& file, QString& reason)
{
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return true;
    reason = file.errorString();
    return false;
}

bool OpenPlainFileForReading(QFile& file, QString& reason)
{
    // Standard input, named on purpose (korvex-cli's "-"), is read whatever it is: a pipe
    // ends when its writer is done, and the reader stops at the settings' last section.
    if (file.fileName() == QStringLiteral("/dev/stdin"))
        return OpenForReading(file, reason);
    struct stat found = {};
    if (::stat(QFile::encodeName(file.fileName()).constData(), &found) == 0 &&
        !S_ISREG(found.st_mode) && !S_ISDIR(found.st_mode)) {
        reason = QStringLiteral("not a plain file");
        return false;
    }
    return OpenForReading(file, reason);
}

bool IsWriteProtected(const QString& path)
{
    const QByteArray target = followLinks(QFile::encodeName(path));
    return target.isEmpty() || isProtected(target);
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    return writeReplacing(path, bytes.size(), [&bytes](int fd) {
        return writeAll(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    });
}

bool CopyFileAtomically(const QString& from, const QString& to)
{
    // Not blocking: opening a FIFO would wait for a writer; only a plain file is copied.
    const int source =
        ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (source < 0)
        return false;
    struct stat original = {};
    const bool copied = ::fstat(source, &original) == 0 && S_ISREG(original.st_mode) &&
                        writeReplacing(to, original.st_size, [source](int fd) {
                            char chunk[kCopyChunk];
                            for (;;) {
                                const ssize_t got = ::read(source, chunk, sizeof chunk);
                                if (got < 0 && errno == EINTR)
                                    continue;
                                if (got <= 0)
                                    return got == 0;
                                if (!writeAll(fd, chunk, static_cast<size_t>(got)))
                                    return false;
                            }
                        });
    ::close(source);
    return copied;
}

QString TemporaryNamePrefix(const QString& target)
{
    return QFile::decodeName(temporaryPrefix(QFile::encodeName(target)));
}

void ReportFileSizeLimitAsWriteError()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace korvex
