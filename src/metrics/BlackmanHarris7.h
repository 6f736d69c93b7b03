// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace korvex {

// The 7-term Blackman-Harris window (a cosine sum with sidelobes about 180 dB down): a tone
// anywhere between two lines leaks nothing measurable beyond its main lobe, even under the
// noise floor of a 24-bit converter at 262144 samples.
//
// Half the width of the main lobe in lines: the response is zero 7 lines from the tone and
// stays below the sidelobe level from there on.
constexpr int32_t kBlackmanHarris7HalfLobe = 7;

// The periodic (DFT-even) form for n samples: w[i] = sum (-1)^k·a[k]·cos(2π·k·i/n), k = 0..6.
// Its lines are exactly the seven coefficients, so the transform of a windowed tone is a sum
// of seven shifted Dirichlet kernels whose sidelobes cancel.
void MakeBlackmanHarris7(int32_t n, std::vector<double>& weights);

} // namespace korvex
