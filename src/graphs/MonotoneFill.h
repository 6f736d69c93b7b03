// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>

namespace korvex {

// Calls visit(column, from, to) for each run of indices from..to in first..last that share
// the pixel column columnOf(index), in order, for a column that never decreases along a curve
// (bin frequencies, sample times). A column holding hundreds of bins or samples costs a few
// evaluations instead of hundreds: the search probes where a run as long as the last one
// would end (neighbouring columns hold about as many), steps outwards from there by doubling
// steps and halves back, so the logarithms of the spectrum's bins and the divisions of the
// waveform's sample times are taken only around the places where the column changes.
template <typename ColumnOf, typename Visit>
void ForEachColumnRun(int32_t first, int32_t last, ColumnOf columnOf, Visit visit)
{
    int32_t length = 1; // of the last run
    int32_t index = first;
    while (index <= last) {
        const int32_t column = columnOf(index);
        int32_t same = index;     // the last index known to share the column
        int32_t other = last + 1; // the first index known not to (or the end)
        const int32_t guess = std::min(index + length - 1, last);
        if (guess > same) {
            if (columnOf(guess) == column)
                same = guess;
            else
                other = guess;
        }
        if (other > last) {
            for (int32_t step = 1; step <= last - same; step *= 2) {
                if (columnOf(same + step) != column) {
                    other = same + step;
                    break;
                }
                same += step;
            }
        } else {
            for (int32_t step = 1; other - step > same; step *= 2) {
                if (columnOf(other - step) == column) {
                    same = other - step;
                    break;
                }
                other -= step;
            }
        }
        while (other - same > 1) {
            const int32_t middle = same + (other - same) / 2;
            if (columnOf(middle) == column)
                same = middle;
            else
                other = middle;
        }
        visit(column, index, same);
        length = same - index + 1;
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
