// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MeasureData.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace korvex::test {

// A data set as a measurement leaves it: codes from the emulated unit's signal generator (or
// given), converted to volts and to the frequency step as the measurement run converts them.
class GeneratedRecord
{
public:
    // `signal` in the emulated unit's syntax, e.g. "sine:1000:1.0,noise:0.00002".
    GeneratedRecord(const QString& signal, int32_t count, int32_t spsSel = 16);
    explicit GeneratedRecord(std::vector<int32_t> codes, int32_t spsSel = 16);
    GeneratedRecord(const GeneratedRecord&) = delete;
    GeneratedRecord& operator=(const GeneratedRecord&) = delete;

    TMeasureData& data() { return m_data; }
    const std::vector<float>& volts() const { return m_volts; }
    const std::vector<int32_t>& codes() const { return m_codes; }
    // Seconds between samples, exactly as the generator steps its time.
    double periodSeconds() const;

private:
    void convert();

    int32_t m_spsSel;
    std::vector<int32_t> m_codes;
    std::vector<float> m_volts;
    std::vector<float> m_spectrum;
    TMeasureData m_data;
};

} // namespace korvex::test
