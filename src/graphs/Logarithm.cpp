// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/Logarithm.h"

namespace korvex::logarithm {
namespace {

std::array<Point, 1 << kTableBits> makeTable()
{
    std::array<Point, 1 << kTableBits> points{};
    for (size_t j = 0; j < points.size(); ++j) {
        // j = 128 gives c = 1.5, stored as {log2 1.5, 2/3}; j stops below 256, so c stays under 2.
        const double c = 1.0 + static_cast<double>(j) / static_cast<double>(points.size());
        points[j] = {std::log2(c), 1.0 / c};
    }
    return points;
}

} // namespace

const std::array<Point, 1 << kTableBits> kTable = makeTable();

double slowLog2(double x)
{
    // Scaling by 2^54 is exact: 2^-1060 becomes the normal 2^-1006, and -1006 - 54 gives -1060.
    if (std::fpclassify(x) == FP_SUBNORMAL && x > 0.0)
        return Log2(x * 0x1p54) - 54.0; // scale into the normal range
    return std::log2(x);
}

} // namespace korvex::logarithm
