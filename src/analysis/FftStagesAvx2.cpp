// SPDX-License-Identifier: GPL-3.0-or-later
// The FFT passes in 256-bit vectors. This file alone is compiled with -mavx2 (without fused
// multiply-adds, which would round differently); it runs only where the processor has AVX2.
#include "analysis/FftStages.h"

#include "analysis/FftKernels.h"

namespace korvex::avx2 {
namespace {

// Other processors never call these; there they are the baseline passes.
#ifdef __AVX2__
using Vector = simd::Float8;
#else
using Vector = simd::Float4;
#endif

} // namespace

void ComplexStages(int32_t n, float* data, const float* twiddles)
{
    fftkernels::ComplexStagesOf<Vector>(n, data, twiddles, fftkernels::Unwindowed{});
}

void WindowedComplexStages(int32_t n, float* data, const float* twiddles,
                           const WindowApplication& reversedWindow)
{
    fftkernels::WindowedComplexStagesOf<Vector>(n, data, twiddles, reversedWindow);
}

void UnfoldRealSpectrum(int32_t n, float* data, const float* cosines)
{
    fftkernels::UnfoldRealSpectrumOf<Vector>(n, data, cosines);
}

void ScaledAmplitudes(int32_t n, const float* data, float perSample, float factor, float* output)
{
    fftkernels::ScaledAmplitudesOf<Vector>(n, data, perSample, factor, output);
}

} // namespace korvex::avx2
