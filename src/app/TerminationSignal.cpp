// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TerminationSignal.h"

#include "files/TemporaryFiles.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace korvex {
namespace {

// How long closing the windows may take after a termination signal before the process ends
// without them: a start-up step that blocks, a loop that has not started yet (a quit asked
// for then is lost) or a close that hangs must not make the signal void. Closing itself
// asks nothing and takes well under this.
constexpr unsigned kGraceSeconds = 5;

int g_signalPipe[2] = {-1, -1};
volatile sig_atomic_t g_pendingSignal = 0; // the signal being answered by closing the windows

// Ends the process as `signalNumber` would have, leaving no temporary file of a save behind.
void endNow(int signalNumber)
{
    RemovePendingTemporaries();
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void onSignal(int signalNumber)
{
    // Only async-signal-safe work here: the event loop does the rest. A second signal while
    // the windows are still closing ends the process at once.
    if (g_pendingSignal != 0) {
        endNow(signalNumber);
        return;
    }
    g_pendingSignal = signalNumber;
    ::alarm(kGraceSeconds);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

void onGraceOver(int)
{
    endNow(g_pendingSignal);
}

} // namespace

void CloseWindowsOnTerminationSignal()
{
    // Close-on-exec: a program Korvex starts (a print filter, a second Korvex) must not hold
    // the pair open.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        QApplication::closeAllWindows();
        QApplication::quit();
    });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
    action.sa_handler = onGraceOver;
    ::sigaction(SIGALRM, &action, nullptr);
}

} // namespace korvex
