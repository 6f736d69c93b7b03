// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/FftStages.h"

#include "analysis/FftKernels.h"

namespace korvex {
namespace {

bool HasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    // The processor is queried only on the first call; the static keeps the answer for every later
    // call, and its initialisation runs once even when several threads call at once.
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    // Processors other than x86 never take the AVX2 passes, so they always run the baseline Float4
    // builds.
    return false;
#endif
}

} // namespace

void ComplexStages(int32_t n, float* data, const float* twiddles)
{
    // Each pass chooses its build on its own, so the passes of one transform may mix builds only
    // if their results match bit for bit.
    if (HasAvx2())
        avx2::ComplexStages(n, data, twiddles);
    else
        fftkernels::ComplexStagesOf<simd::Float4>(n, data, twiddles, fftkernels::Unwindowed{});
}

void WindowedComplexStages(int32_t n, float* data, const float* twiddles,
                           const WindowApplication& reversedWindow)
{
    if (HasAvx2())
        avx2::WindowedComplexStages(n, data, twiddles, reversedWindow);
    else
        fftkernels::WindowedComplexStagesOf<simd::Float4>(n, data, twiddles, reversedWindow);
}

void UnfoldRealSpectrum(int32_t n, float* data, const float* cosines)
{
    if (HasAvx2())
        avx2::UnfoldRealSpectrum(n, data, cosines);
    else
        fftkernels::UnfoldRealSpectrumOf<simd::Float4>(n, data, cosines);
}

void ScaledAmplitudes(int32_t n, const float* data, float perSample, float factor, float* output)
{
    if (HasAvx2())
        avx2::ScaledAmplitudes(n, data, perSample, factor, output);
    else
        fftkernels::ScaledAmplitudesOf<simd::Float4>(n, data, perSample, factor, output);
}

} // namespace korvex
