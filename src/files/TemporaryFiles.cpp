// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/TemporaryFiles.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <stdlib.h>
#include <unistd.h>

namespace korvex {
namespace {

// A handful of saves can run at once (the settings file, a data file, an export); a save
// beyond that still works, its temporary is then only left to the next save's cleanup.
constexpr int kSlots = 8;

struct Slot
{
    std::atomic<bool> taken{false};
    std::atomic<bool> filled{false};
    char path[PATH_MAX] = {};
};

Slot g_slots[kSlots];

int takeSlot()
{
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (g_slots[i].taken.compare_exchange_strong(expected, true))
            return i;
    }
    return -1;
}

// Holds the termination signals back for its lifetime, so that a temporary is never created
// without being registered.
class TerminationSignalsHeld
{
public:
    TerminationSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&held, signalNumber);
        ::pthread_sigmask(SIG_BLOCK, &held, &m_before);
    }
    ~TerminationSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

private:
    sigset_t m_before;
};

void removeThenEnd(int signalNumber)
{
    RemovePendingTemporaries();
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber); // delivered as soon as this handler returns
}

} // namespace

PendingTemporary::PendingTemporary(QByteArray& pattern)
{
    const TerminationSignalsHeld held;
    m_fd = ::mkstemp(pattern.data());
    if (m_fd >= 0 && static_cast<size_t>(pattern.size()) < PATH_MAX) {
        m_slot = takeSlot();
        if (m_slot >= 0) {
            Slot& slot = g_slots[m_slot];
            std::memcpy(slot.path, pattern.constData(), static_cast<size_t>(pattern.size()) + 1);
            slot.filled.store(true);
        }
    }
}

PendingTemporary::~PendingTemporary()
{
    release();
}

void PendingTemporary::release()
{
    if (m_slot < 0)
        return;
    g_slots[m_slot].filled.store(false);
    g_slots[m_slot].taken.store(false);
    m_slot = -1;
}

void RemovePendingTemporaries()
{
    for (Slot& slot : g_slots) {
        if (slot.filled.load())
            ::unlink(slot.path);
    }
}

void RemoveTemporariesOnTerminationSignals()
{
    struct sigaction action = {};
    action.sa_handler = removeThenEnd;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace korvex
