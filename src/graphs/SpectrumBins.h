// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MeasureData.h"
#include "graphs/SpectrumScale.h"

#include <cstdint>

namespace korvex {

// Lines of a record's spectrum (half its sample count), limited to what the buffers hold;
// 0 for a record without a spectrum.
int32_t SpectrumBinCount(const TMeasureData& record);

// The bins a curve runs over: segments from bin `first` to bin `last`. On the logarithmic
// axis the curve starts one bin left of the axis start and ends at the first bin at or past
// its end; on the linear axis it runs from bin 1 to the axis end. Both stop at the last
// bin, n - 1.
struct BinRange
{
    int32_t first = 1;
    int32_t last = 0;

    int32_t vertexCount() const { return last >= first ? last - first + 1 : 0; }
};

BinRange SpectrumBinRange(const SpectrumAxes& axes, float deltaF, int32_t binCount);

} // namespace korvex
