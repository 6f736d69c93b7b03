// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>

namespace korvex {

// Calls visit(column, from, to) for each run of indices from..to in first..last that share
// the pixel column columnOf(index), in order, for a column that never decreases along a curve
// (bin frequencies, sample times). A column holding hundreds of bins or samples is found by
// doubling a step and halving it back, so it costs a few evaluations instead of hundreds: the
// logarithms of the spectrum's bins and the divisions of the waveform's sample times are
// taken only where the column changes.
template <typename ColumnOf, typename Visit>
void ForEachColumnRun(int32_t first, int32_t last, ColumnOf columnOf, Visit visit)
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
        visit(column, index, same);
        index = same + 1;
    }
}

// out[i] = columnOf(first + i) for i = 0 .. last - first, evaluated as ForEachColumnRun does.
template <typename ColumnOf>
void FillNonDecreasing(int32_t first, int32_t last, ColumnOf columnOf, int32_t* out)
{
    ForEachColumnRun(first, last, columnOf, [first, out](int32_t column, int32_t from, int32_t to) {
        std::fill(out + (from - first), out + (to - first) + 1, column);
    });
}

} // namespace korvex
