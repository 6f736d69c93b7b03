// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>

namespace korvex {

// out[i] = columnOf(first + i) for i = 0 .. last - first, for a pixel column that never
// decreases along a curve (bin frequencies, sample times). A column holding hundreds of bins
// or samples is found by doubling a step and halving it back, so it costs a few evaluations
// instead of hundreds: the logarithms of the spectrum's bins and the divisions of the
// waveform's sample times are taken only where the column changes.
template <typename ColumnOf>
void FillNonDecreasing(int32_t first, int32_t last, ColumnOf columnOf, int32_t* out)
{
    int32_t index = first;
    while (index <= last) {
        const int32_t column = columnOf(index);
        int32_t same = index;     // the last index known to share the column
        int32_t other = last + 1; // the first index known not to (or the end)
        for (int32_t step = 1; step <= last - same; step *= 2) {
            if (columnOf(same + step) != column) {
                other = same + step;
                break;
            }
            same += step;
        }
        while (other - same > 1) {
            const int32_t middle = same + (other - same) / 2;
            if (columnOf(middle) == column)
                same = middle;
            else
                other = middle;
        }
        std::fill(out + (index - first), out + (same - first) + 1, column);
        index = same + 1;
    }
}

} // namespace korvex
