// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RampCheck.h"

namespace korvex {

// Every counter and the previous code go back to their defaults at the start of each stream.
void RampCheck::begin(const SampleStreamFormat&)
{
    *this = RampCheck();
}

// The 24-bit mask makes the step wrap: 0 after 0xFFFFFF is a step of 1. At a block that is not
// contiguous, step − 1 samples count as lost (100 then 105: 4 lost); elsewhere any step other than
// 1 counts as a break.
void RampCheck::consume(const SampleBlock& block)
{
    constexpr int32_t kMask = 0xFFFFFF;
    for (int32_t i = 0; i < block.count; ++i) {
        const int32_t code = block.codes[i];
        if (m_havePrevious) {
            const int32_t step = (code - m_previous) & kMask;
            if (i == 0 && !block.contiguousWithPrevious) {
                ++m_restarts;
                m_lost += step - 1;
            } else if (step != 1) {
                ++m_breaks;
            }
        }
        m_previous = code;
        m_havePrevious = true;
    }
    m_samples += block.count;
}

} // namespace korvex
