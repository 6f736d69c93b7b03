#pragma once

#include "unit_link/EmulatorClock.h"
#include "unit_link/Kvx2200mEmulator.h"

#include <QString>

#include <atomic>
#include <thread>

namespace korvex::test {

// The emulated unit's protocol engine on the master side of a pseudo-terminal, served from a
// thread in real time, so the serial-port driver can open the slave side as if it were the
// unit's port.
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
    // Stops serving and closes the master side: the port sees the unit go away.
    void hangUp();

private:
    void serve();

    Kvx2200mEmulator m_unit;
    WallClock m_clock;
    int m_master = -1;
    QString m_slaveName;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

} // namespace korvex::test
