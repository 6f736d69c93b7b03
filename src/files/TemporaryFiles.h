// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace korvex {

// The temporary files a save is writing at this moment, kept where a termination signal
// handler can reach them without allocating or locking: a handler calls
// RemovePendingTemporaries before the process ends, so that Ctrl-C or SIGTERM during a save
// leaves no half-written file behind.
class PendingTemporary
{
public:
    // Creates a unique temporary file from `pattern` (ending in XXXXXX, completed in place)
    // and registers it; termination signals are held back between the two steps. valid()
    // tells whether the file was created (errno then says why not); its descriptor is the
    // caller's to close.
    explicit PendingTemporary(QByteArray& pattern);
    ~PendingTemporary();
    PendingTemporary(const PendingTemporary&) = delete;
    PendingTemporary& operator=(const PendingTemporary&) = delete;

    int fd() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // The file has been renamed or removed: it no longer needs removing. Also done on
    // destruction.
    void release();

private:
    int m_fd = -1;
    int m_slot = -1;
};

// Removes every registered temporary file. Async-signal-safe.
void RemovePendingTemporaries();

// SIGINT, SIGTERM and SIGHUP remove the registered temporaries and then end the process as
// the signal would have (the shell sees 128 + the signal number). For programs without a
// handler of their own; one installed later takes over its signals.
void RemoveTemporariesOnTerminationSignals();

} // namespace korvex
