// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mutex>

namespace korvex {

// The one lock for FFTW's planner in the whole process. The planner keeps global state (its
// learnt plans, the time limit fftw_set_timelimit sets), so plans are made and destroyed one at
// a time, whichever library and thread (window, recording engine, command line) asks; buffers
// FFTW allocates are made and freed under it too. Executing a plan needs no lock.
std::mutex& FftwPlannerLock();

} // namespace korvex
