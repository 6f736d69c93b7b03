// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FftwPlannerLock.h"

namespace korvex {

std::mutex& FftwPlannerLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace korvex
