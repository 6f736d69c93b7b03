// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetricsTestData.h"

#include "app/measurement/DataSetOperations.h"
#include "unit_link/EmulatedSignal.h"
#include "unit_link/RateTables.h"
#include "unit_link/SignalGenerator.h"

#include <gtest/gtest.h>

namespace korvex::test {

// Parses the signal, draws count codes from the generator in order, then converts them. A parse
// error fails the test through EXPECT_TRUE, but construction still goes on with whatever was
// parsed.
GeneratedRecord::GeneratedRecord(const QString& signal, int32_t count, int32_t spsSel)
    : m_spsSel(spsSel)
{
    EmulatedSignal parsed;
    QString error;
    EXPECT_TRUE(ParseEmulatedSignal(signal, parsed, error)) << error.toStdString();
    SignalGenerator generator(parsed, 0, RatePeriod(spsSel, false));
    m_codes.resize(static_cast<size_t>(count));
    for (int32_t& code : m_codes)
        code = generator.nextCode();
    convert();
}

GeneratedRecord::GeneratedRecord(std::vector<int32_t> codes, int32_t spsSel)
    : m_spsSel(spsSel), m_codes(std::move(codes))
{
    convert();
}

// Sizes volts to one float per code and the spectrum to N/2+1 lines before taking their pointers,
// since resizing afterwards could move the buffers. The object must then stay where it is, which
// is why copying is deleted.
void GeneratedRecord::convert()
{
    const int32_t count = static_cast<int32_t>(m_codes.size());
    m_volts.assign(m_codes.size(), 0.0f);
    m_spectrum.assign(m_codes.size() / 2 + 1, 0.0f);
    m_data.spsSel = m_spsSel;
    m_data.ad_dnum = count;
    m_data.codes = m_codes.data();
    m_data.volts = m_volts.data();
    m_data.spectrum = m_spectrum.data();
    AdUnitSettings unit;
    unit.spsSel = m_spsSel;
    ConvertToVolts(m_data, unit);
}

// RatePeriod's value is divided by 1000 here, so it is read as milliseconds.
double GeneratedRecord::periodSeconds() const
{
    return static_cast<double>(RatePeriod(m_spsSel, false)) / 1000.0;
}

} // namespace korvex::test
