// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fftw3.h>

#include <cstdint>

namespace korvex::bench {

// The analysis pass written the way one would with FFTW: the plan (FFTW_MEASURE) and the
// Hanning weights are made once; each run removes the mean (single-precision sum in index
// order, as Korvex does), applies the window, transforms with fftwf, scales to RMS volts and
// takes the magnitudes.
class FftwReferencePass
{
public:
    explicit FftwReferencePass(int32_t n);
    ~FftwReferencePass();
    FftwReferencePass(const FftwReferencePass&) = delete;
    FftwReferencePass& operator=(const FftwReferencePass&) = delete;

    void run(const float* volts, float* spectrum);
    // Only the transform, on whatever the input buffer holds.
    void transformOnly();

private:
    int32_t m_n;
    float* m_window;
    float* m_input;
    fftwf_complex* m_output;
    fftwf_plan m_plan;
};

} // namespace korvex::bench
