// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvex {

// Closes every window (with everything closing does, such as saving the default settings)
// and leaves the event loops when the process is asked to terminate (SIGTERM, SIGINT,
// SIGHUP), as at the end of a desktop session. A message box waiting for an answer is closed
// as if cancelled. The signals work from the moment this is called: when the program has not
// ended a few seconds after the signal (a start-up step still running, no event loop yet),
// or a second signal arrives, it ends at once, removing the temporary file of a save in
// progress.
void CloseWindowsOnTerminationSignal();

} // namespace korvex
