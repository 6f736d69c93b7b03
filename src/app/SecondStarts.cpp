// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SecondStarts.h"

#include "app/SingleInstance.h"
#include "app/TFormMain.h"

namespace korvex {

void ServeSecondStarts(SingleInstance& instance, TFormMain& window)
{
    // A plain second start only brings the window to the front.
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window, &TFormMain::bringToFront);
    // Because the window is the connection's context, the lambda's reference to it is dropped
    // together with the connection when the window is destroyed.
    QObject::connect(&instance, &SingleInstance::openRequested, &window,
                     [&window](const QString& path) {
                         window.bringToFront();
                         window.openFile(path);
                     });
}

} // namespace korvex
