// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/ExactRate.h"

#include "unit_link/RateTables.h"

namespace korvex {

// For example, a 20 ms period gives 50 samples per second; a period of 0 or less gives 0 instead
// of a division by zero.
double ExactSampleRate(int32_t spsSel, bool sinc3)
{
    const double periodMs = static_cast<double>(RatePeriod(spsSel, sinc3));
    return periodMs > 0.0 ? 1000.0 / periodMs : 0.0;
}

} // namespace korvex
