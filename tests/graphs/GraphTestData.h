// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MeasureData.h"

#include <cstdint>
#include <vector>

namespace korvex::test {

// A data record with buffers of its own, as the main state's fixed buffers would hold it.
struct Record
{
    std::vector<int32_t> codes;
    std::vector<float> volts;
    std::vector<float> spectrum;
    TMeasureData data;

    Record() { point(); }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    // `count` samples; the spectrum gets count / 2 lines, all zero.
    void resize(int32_t count)
    {
        codes.assign(static_cast<size_t>(count), 0x800000);
        volts.assign(static_cast<size_t>(count), 0.0f);
        spectrum.assign(static_cast<size_t>(count / 2 + 1), 0.0f);
        data.ad_dnum = count;
        point();
    }

    // Volts from the codes, with maximum, minimum and mean, as the measurement run does.
    void convertCodes(float voltsPerCode = 2.5f / 8388607.0f)
    {
        float max = -10.0f;
        float min = 10.0f;
        float sum = 0.0f;
        for (size_t i = 0; i < codes.size(); ++i) {
            volts[i] = static_cast<float>(codes[i] - 0x800000) * voltsPerCode;
            sum += volts[i];
            max = volts[i] > max ? volts[i] : max;
            min = volts[i] < min ? volts[i] : min;
        }
        data.voltMax = max;
        data.voltMin = min;
        data.voltMean = codes.empty() ? 0.0f : sum / static_cast<float>(codes.size());
    }

private:
    void point()
    {
        data.codes = codes.data();
        data.volts = volts.data();
        data.spectrum = spectrum.data();
    }
};

} // namespace korvex::test
