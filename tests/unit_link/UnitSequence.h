// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AdUnitSettings.h"
#include "unit_link/TADC.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace korvex::test {

// Records per poll by rate index, as the measurement run takes them.
int32_t recordsPerPoll(int32_t spsSel);

// The codes the emulated unit sends for a stream of the default signal, made by an
// independent generator.
std::vector<int32_t> emulatorCodes(int32_t channel, int32_t spsSel, bool sinc3, int32_t count);

// Runs the configuration sequence of a measurement start up to the start of the stream, each
// step only after the one before succeeded; false at the first step that fails, with its
// name in failedStep.
bool configure(TADC& adc, const AdUnitSettings& settings, int32_t count, QString& failedStep);

// Polls ReadSamples until the count is reached, a read fails or 20 s have passed, running the
// event loop between polls that found too few records; returns the number of codes received.
int32_t readStream(TADC& adc, int32_t* codes, int32_t count, int32_t perPoll, bool& failed);

} // namespace korvex::test
