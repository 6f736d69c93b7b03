// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/SampleBlocks.h"

#include "core/MeasureData.h"

namespace korvex {

void CodesToVolts(const int32_t* codes, int32_t count, double voltsPerCode, double* volts)
{
    // Each volt is the code's offset from mid-scale times voltsPerCode. `volts` must hold `count`
    // doubles, and a count of 0 or less writes nothing.
    for (int32_t i = 0; i < count; ++i)
        volts[i] = static_cast<double>(OffsetFromMidScale(codes[i])) * voltsPerCode;
}

} // namespace korvex
