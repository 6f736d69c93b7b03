// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metrics/RealFftPlan.h"

#include <complex>
#include <cstdint>

namespace korvex {

// Forward DFT of n real samples in double precision, for the converter metrics: the display
// spectrum is single precision by design, but a 24-bit converter's noise floor lies near the
// end of what single precision resolves. FFTW's real-to-complex transform does the work.
//
// The plan and its aligned buffers are made once per size: a measurement program analyses
// record after record of the same length, so after the first record nothing is planned or
// allocated.
class DoubleRealFft
{
public:
    static constexpr int32_t kSmallest = 4;
    static constexpr int32_t kLargest = 1 << 20;

    // True for the sizes transform() takes: powers of two from 4 to 2^20.
    static bool IsSize(int32_t n);

    // Plans the transform of n samples (kept when it already is for n). False, with nothing
    // changed, when n is not a size the transform takes.
    bool prepare(int32_t n);
    int32_t size() const { return m_plan.size(); }

    // The n samples the transform works on; fill them, then call transform().
    double* samples() { return m_plan.input(); }

    // lines[k] = sum x[j]·e^(-2πi·jk/n) for k = 0 .. n/2 (n/2 + 1 lines, the last the n/2
    // term) of samples(). The samples are kept.
    const std::complex<double>* transform();

private:
    RealFftPlan m_plan{FftPlanning::Measured};
};

} // namespace korvex
