// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An independent double-precision computation of the tone metrics for the tests: a joint
// least-squares fit of DC and of sines at the known frequencies of the fundamental and its
// harmonics 2 .. 9 (the three-parameter sine fit of IEEE 1057, extended to the harmonics),
// straight from the samples, with no FFT and no window. What the fit leaves is the noise.

#include <cstdint>
#include <vector>

namespace korvex::test {

struct SineFit
{
    double fundamentalPower = 0.0; // V², A²/2 of the fitted fundamental
    double harmonicPower = 0.0;    // V², harmonics 2 .. 9 together
    double residualPower = 0.0;    // V², mean square of what the fit leaves
    // The same mean square with each sample weighted by weights[j]² (normalised): how much
    // of the residual a windowed spectrum sees.
    double weightedResidualPower = 0.0;
};

// `frequencyHz` is the fundamental; sample j lies at j·periodSeconds. The harmonics' own
// frequencies are fitted as they are: sampling folds them into the band by itself. They must
// not fold onto each other, onto DC or onto half the rate.
SineFit FitTones(const std::vector<float>& volts, double frequencyHz, double periodSeconds,
                 const std::vector<double>& weights);

} // namespace korvex::test
