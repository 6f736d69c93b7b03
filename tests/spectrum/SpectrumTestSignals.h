// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SampleStream.h"
#include "spectrum/AveragedSpectrum.h"
#include "spectrum/WelchSettings.h"

#include <cstdint>
#include <vector>

namespace korvex::test {

// Samples in volts handed to a consumer in blocks of the given size, as a source would.
void DeliverVolts(SampleConsumer& consumer, const std::vector<double>& volts, double sampleRateHz,
                  int32_t blockSize);

// Welch's method over the samples with the settings, in one call.
AveragedSpectrum WelchOf(const std::vector<double>& volts, double sampleRateHz,
                         const WelchSettings& settings, int32_t blockSize = 4096);

std::vector<double> Sine(int32_t count, double peakVolts, double cyclesPerSample);

} // namespace korvex::test
