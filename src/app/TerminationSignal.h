// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvex {

// Closes every window (with everything closing does, such as saving the default settings)
// and leaves the event loops when the process is asked to terminate (SIGTERM, SIGINT,
// SIGHUP), as at the end of a desktop session. A message box waiting for an answer is closed
// as if cancelled.
void CloseWindowsOnTerminationSignal();

} // namespace korvex
