// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Independent double-precision references for the analysis tests: a direct DFT of single
// bins and a textbook radix-2 complex FFT, both unrelated to the engine's decomposition.

#include <complex>
#include <cstdint>
#include <vector>

namespace korvex::test {

// sum x[j]·cos(2π·j·k/n) and sum x[j]·sin(2π·j·k/n), with j·k reduced modulo n exactly so the
// angles carry no rounding from large products.
struct DftBin
{
    double cos;
    double sin;
};

class DirectDft
{
public:
    explicit DirectDft(int32_t n);
    DftBin bin(const std::vector<float>& x, int32_t k) const;

private:
    int32_t m_n;
    std::vector<double> m_cos; // cos(2π·m/n), m = 0 .. n-1
    std::vector<double> m_sin;
};

// In-place iterative radix-2 complex FFT (exp(-2πi·jk/n)) of a power-of-two length.
void FftDouble(std::vector<std::complex<double>>& a);

// The weight w[i] of a window index 1..3 from its formula, in double precision; any other
// index is the rectangular window.
double ReferenceWeight(int32_t whichWindowFunc, int32_t i, int32_t n);
std::vector<double> ReferenceWindow(int32_t whichWindowFunc, int32_t n);

// The analysis pass without window correction, computed independently: DC removal with the
// mean the engine removes (summed in double precision, rounded to single), then the window
// weights, the transform and the RMS scaling in double precision.
std::vector<double> ReferenceSpectrum(const std::vector<float>& volts, bool dcCut,
                                      const std::vector<double>& window);

} // namespace korvex::test
