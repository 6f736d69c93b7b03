// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/BlackmanHarris7.h"

#include <cmath>

namespace korvex {
namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

// Coefficients of the minimum-sidelobe 7-term cosine sum (they add up to 1).
constexpr double kCoefficients[] = {
    0.27105140069342, 0.43329793923448, 0.21812299954311, 0.06592544638803,
    0.01081174209837, 0.00077658482522, 0.00001388721735,
};

} // namespace

void MakeBlackmanHarris7(int32_t n, std::vector<double>& weights)
{
    weights.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        double sum = 0.0;
        double sign = 1.0;
        for (int32_t k = 0; k < 7; ++k) {
            // k·i reduced modulo n keeps the angle small and exact for every n.
            const int64_t turns = (static_cast<int64_t>(k) * i) % n;
            sum += sign * kCoefficients[k] *
                   std::cos(kTwoPi * static_cast<double>(turns) / static_cast<double>(n));
            sign = -sign;
        }
        weights[static_cast<size_t>(i)] = sum;
    }
}

} // namespace korvex
