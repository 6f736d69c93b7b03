// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace korvex::test {

// Runs a real event loop (zero-interval timers fire back to back, as in the program) until
// the condition holds or the time is up. QTest::qWaitFor sleeps between its rounds, which
// would pace an event-driven loop at about one round per 10 ms.
template <typename Condition>
bool RunEventLoopUntil(Condition condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition() || elapsed.elapsed() > timeoutMs)
            loop.quit();
    });
    check.start();
    loop.exec();
    return condition();
}

} // namespace korvex::test
