// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "unit_link/EmulatorClock.h"
#include "unit_link/Kvx2200mEmulator.h"

#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

namespace korvex::test {

// The emulated unit's protocol engine on the master side of a pseudo-terminal, so the
// serial-port driver can open the slave side as if it were the unit's port.
//
// The unit is served on the test's own thread, from its event loop: whenever the link waits
// for a reply it pumps that loop and so lets the unit answer. A unit on a thread of its own
// would have to be scheduled within a command's 100 ms, which a busy machine does not
// promise; here an answer is never later than the link's own last look. Code that reads the
// port without pumping the event loop calls serve() itself.
class PtyUnitServer
{
public:
    explicit PtyUnitServer(const EmulatedSignal& signal = DefaultEmulatedSignal());
    ~PtyUnitServer();

    // Opens the pseudo-terminal and starts serving; false when the system has none.
    bool start();
    // The slave side's path, for SerialFtDriver.
    QString portName() const { return m_slaveName; }
    // The unit; set faults before start() only.
    Kvx2200mEmulator& unit() { return m_unit; }

    // Takes the bytes the port sent, brings the unit up to the present and passes on what
    // the unit sent, as far as the pseudo-terminal takes it.
    void serve();

    // From now on a thread writes valid records as fast as the pseudo-terminal takes them,
    // as a unit gone wild would; the unit does not answer until endFlood().
    void flood();
    void endFlood();
    // Bytes the flood has written so far.
    uint64_t floodedBytes() const { return m_flooded; }

    // Stops serving and closes the master side: the port sees the unit go away.
    void hangUp();

private:
    void sendOutput();

    Kvx2200mEmulator m_unit;
    WallClock m_clock;
    int m_master = -1;
    // The slave side held open by the server too, so that the master never reports a hang-up
    // while the port is closed.
    int m_slave = -1;
    QString m_slaveName;
    std::unique_ptr<QSocketNotifier> m_input;
    QTimer m_stream; // brings the unit up to the present while it streams

    uint8_t m_output[4096] = {};
    size_t m_outputLength = 0;
    size_t m_outputSent = 0;

    std::thread m_flood;
    std::atomic<bool> m_stopFlood{false};
    std::atomic<uint64_t> m_flooded{0};
};

} // namespace korvex::test
