// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

namespace korvex {

// Forward DFT of n real samples in double precision, for the converter metrics: the display
// spectrum is single precision by design, but a 24-bit converter's noise floor lies near the
// end of what single precision resolves. The n samples are taken as n/2 complex values (even
// samples real, odd samples imaginary), transformed by an iterative radix-2 FFT and unfolded
// into the spectrum of the real samples.
//
// The tables are made once per size: a measurement program analyses record after record of
// the same length, so after the first record nothing is allocated.
class DoubleRealFft
{
public:
    static constexpr int32_t kSmallest = 4;
    static constexpr int32_t kLargest = 1 << 20;

    // True for the sizes transform() takes: powers of two from 4 to 2^20.
    static bool IsSize(int32_t n);

    // Makes the tables for n samples (kept when they already are for n). False, with nothing
    // changed, when n is not a size the transform takes.
    bool prepare(int32_t n);
    int32_t size() const { return m_n; }

    // lines[k] = sum x[j]·e^(-2πi·jk/n) for k = 0 .. n/2 (n/2 + 1 lines, the last the n/2
    // term) of the n samples the transform was prepared for.
    void transform(const double* samples, std::complex<double>* lines);

private:
    void complexTransform(std::complex<double>* values) const;
    std::complex<double> turn(int32_t k) const; // e^(-2πi·k/n) for 0 <= k <= n/2

    int32_t m_n = 0;
    std::vector<std::complex<double>> m_turns; // e^(-2πi·k/n), k < n/2
    std::vector<int32_t> m_reversed;           // bit-reversed position of each of n/2 values
    std::vector<std::complex<double>> m_values;
};

} // namespace korvex
