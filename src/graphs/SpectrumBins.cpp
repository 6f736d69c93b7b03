// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SpectrumBins.h"

#include "graphs/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace korvex {

int32_t SpectrumBinCount(const TMeasureData& record)
{
    if (record.spectrum == nullptr || record.ad_dnum <= 0)
        return 0;
    // The count is half the samples, capped at what the buffers hold. For example, 4096 samples
    // give 2048 lines.
    return std::min(record.ad_dnum / 2, kSpectrumCapacity);
}

BinRange SpectrumBinRange(const SpectrumAxes& axes, float deltaF, int32_t binCount)
{
    BinRange range;
    const int32_t lastBin = binCount - 1;
    // Fewer than two lines, or a deltaF that is not a positive finite number, leaves the default
    // range of 1 .. 0, whose vertexCount is 0.
    if (lastBin < 1 || !(deltaF > 0.0f) || !std::isfinite(deltaF))
        return range;
    if (!axes.logarithmic) {
        range.first = 1;
        // For example, fE 1000 with deltaF 3 gives trunc(333.3) = 333, capped at lastBin.
        range.last = std::min(TruncToPixel(axes.fE / deltaF), lastBin);
        return range;
    }
    // Smallest k in [from, lastBin] with k * df >= f; the estimate only saves the walk.
    auto firstReaching = [&](float f, int32_t from) {
        const double estimate = std::ceil(static_cast<double>(f) / static_cast<double>(deltaF));
        int32_t k = std::clamp(TruncToPixel(estimate), from, lastBin);
        while (k > from && BinFrequency(k - 1, deltaF) >= f)
            --k;
        while (k < lastBin && BinFrequency(k, deltaF) < f)
            ++k;
        return k;
    };
    range.first = firstReaching(axes.fS, 1);
    // Stepping back one bin lets the curve enter from left of the axis start; bin 1 stays the
    // lowest.
    if (range.first > 1)
        --range.first;
    // The end search starts at range.first, so last is never below first.
    range.last = firstReaching(axes.fE, range.first);
    return range;
}

} // namespace korvex
