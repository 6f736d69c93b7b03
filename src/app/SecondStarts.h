// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvex {

class SingleInstance;
class TFormMain;

// Lets later starts of the program reach the running window: a plain second start brings it
// to the front; a start given a file (a double-click in the file manager) brings it to the
// front with that file opened.
void ServeSecondStarts(SingleInstance& instance, TFormMain& window);

} // namespace korvex
