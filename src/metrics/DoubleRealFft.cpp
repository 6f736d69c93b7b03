// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/DoubleRealFft.h"

namespace korvex {

bool DoubleRealFft::IsSize(int32_t n)
{
    // n & (n − 1) is zero only for powers of two: 64 & 63 = 0, while 96 & 95 = 64.
    return n >= kSmallest && n <= kLargest && (n & (n - 1)) == 0;
}

bool DoubleRealFft::prepare(int32_t n)
{
    // The size is checked first, so a rejected n leaves the current plan as it was.
    return IsSize(n) && m_plan.prepare(n);
}

const std::complex<double>* DoubleRealFft::transform()
{
    m_plan.execute();
    return m_plan.lines();
}

} // namespace korvex
