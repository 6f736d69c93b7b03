// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/RateTables.h"

#include "core/AdUnitSettings.h"

namespace korvex {
namespace {

// One entry of a rate table; its position in the array is the rate index.
struct RateRow
{
    const char* name;
    float periodMs; // 1000 / the nominal rate in the name
};

// The two filters share the converter's rate steps but not all their exact rates.
constexpr RateRow kSinc5Rates[kRateIndexCount] = {
    {"1.25sps", 800.0f},      {"2.5sps", 400.0f},       {"5sps", 200.0f},
    {"10sps", 100.0f},        {"16.63sps", 60.13229f},  {"20.01sps", 49.975014f},
    {"49.68sps", 20.128824f}, {"59.52sps", 16.801075f}, {"100.2sps", 9.9800396f},
    {"200.3sps", 4.9925113f}, {"503.8sps", 1.9849147f}, {"1007sps", 0.99304867f},
    {"2597sps", 0.38505968f}, {"5208sps", 0.19201229f}, {"10417sps", 0.095996931f},
    {"15625sps", 0.064f},     {"31250sps", 0.032f},
};

// The Sinc3 table uses the same indices; indices 4, 6, 7, 10, 11 and 12 differ from the Sinc5
// table.
constexpr RateRow kSinc3Rates[kRateIndexCount] = {
    {"1.25sps", 800.0f},      {"2.5sps", 400.0f},       {"5sps", 200.0f},
    {"10sps", 100.0f},        {"16.67sps", 59.988003f}, {"20.01sps", 49.975014f},
    {"50sps", 20.0f},         {"59.98sps", 16.672224f}, {"100.2sps", 9.9800396f},
    {"200.3sps", 4.9925113f}, {"504sps", 1.9841269f},   {"1008sps", 0.99206346f},
    {"2604sps", 0.38402459f}, {"5208sps", 0.19201229f}, {"10417sps", 0.095996931f},
    {"15625sps", 0.064f},     {"31250sps", 0.032f},
};

// Returns null for an index outside the tables; RateName() then gives "0" and RatePeriod() gives
// 0.
const RateRow* rateRow(int32_t spsSel, bool sinc3)
{
    if (spsSel < 0 || spsSel >= kRateIndexCount)
        return nullptr;
    // For example, index 4 has a period of 60.13229 ms under Sinc5 and 59.988003 ms under Sinc3.
    return sinc3 ? &kSinc3Rates[spsSel] : &kSinc5Rates[spsSel];
}

} // namespace

QString RateName(int32_t spsSel, bool sinc3)
{
    const RateRow* row = rateRow(spsSel, sinc3);
    return row ? QString::fromLatin1(row->name) : QStringLiteral("0");
}

float RatePeriod(int32_t spsSel, bool sinc3)
{
    const RateRow* row = rateRow(spsSel, sinc3);
    return row ? row->periodMs : 0.0f;
}

QString UnitName()
{
    // This is the same text as the emulator's default reply to "U?".
    return QStringLiteral("KVX2200M");
}

} // namespace korvex
