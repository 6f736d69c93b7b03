// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

#include <cstdint>

namespace korvex {

// Of the vertices that stand one after another in one pixel column, the column-run
// rasteriser uses only the first, the last and the rows they span together (the chain's
// extent does not depend on the order of its vertices). A long run of them is therefore handed
// over as its first vertex, vertices at its extreme rows and its last vertex: the same pixels
// from a few vertices per column instead of hundreds.
constexpr int32_t kShortestFoldedRun = 6;

// Appends the vertices of the curve points from..to, all in column x: every point of a short
// run as (x, rowOf(i)); for a longer one (x, rowOf(from)), whatever appendExtremeRows(out)
// appends (vertices in column x at the run's extreme rows; it returns the new end), and
// (x, rowOf(to)). Returns the new end of the vertices.
template <typename RowOf, typename AppendExtremeRows>
QPoint* AppendColumnRun(QPoint* out, int32_t x, int32_t from, int32_t to, RowOf rowOf,
                        AppendExtremeRows appendExtremeRows)
{
    if (to - from + 1 < kShortestFoldedRun) {
        for (int32_t i = from; i <= to; ++i)
            *out++ = QPoint(x, rowOf(i));
        return out;
    }
    *out++ = QPoint(x, rowOf(from));
    out = appendExtremeRows(out);
    *out++ = QPoint(x, rowOf(to));
    return out;
}

} // namespace korvex
