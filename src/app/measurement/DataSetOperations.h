// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AdUnitSettings.h"
#include "core/MeasureData.h"

#include <cstdint>

namespace korvex {

// Volts per converter code: the single-precision value with bit pattern 0x34A00001, one unit
// in the last place above 2.5 V / 2^23 (full scale is +-2.5 V).
constexpr float kCodeToVoltFactor = 0x1.400002p-22f;

// Turns the set's codes into volts and fills its extremes, mean and frequency step for the
// rate the codes were taken at. Single precision throughout, as the readouts expect.
void ConvertToVolts(TMeasureData& set, const AdUnitSettings& unit);

// Hz per spectrum line of `count` samples taken at the unit settings' rate (the rate divided
// by the count), in single precision; 0 without samples.
float FrequencyStep(const AdUnitSettings& unit, int32_t count);

// Standard deviation of the set's codes, in codes; `meanCode` receives their truncated mean.
// 0 (and a mean of 0) for an empty set.
float CodeDeviation(const TMeasureData& set, int32_t& meanCode);

// ConvertToVolts and CodeDeviation of the same set in one pass over the codes where the
// deviation needs one, with exactly their results; answers the deviation.
float ConvertToVoltsWithDeviation(TMeasureData& set, const AdUnitSettings& unit, int32_t& meanCode);

// Sample records taken per poll at a rate index: more at the fast rates, so a poll keeps up.
int32_t RecordsPerPoll(int32_t spsSel);

} // namespace korvex
