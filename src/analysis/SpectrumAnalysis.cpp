// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpectrumAnalysis.h"

#include "analysis/RealTransform.h"

#include <algorithm>

namespace korvex {
namespace {

// Divisions by N are multiplications by 1/N: N is a power of two, so 1/N is exact and both
// give the same rounded result for every value.
void ScaleToRmsVolts(int32_t n, float* transform)
{
    const float perSample = 1.0f / static_cast<float>(n);
    transform[0] = transform[0] * perSample;
    for (int32_t j = 1; j < n; ++j)
        transform[j] = transform[j] * kRmsScale * perSample;
}

void ApplyWindow(const TmyFFT& fft, const AnalysisSettings& settings, int32_t n, const float* input,
                 float* output)
{
    switch (settings.whichWindowFunc) {
    case 1:
        fft.HanningWindow(n, input, settings.fWinFuncAdjust, output);
        break;
    case 2:
        fft.HammingWindow(n, input, settings.fWinFuncAdjust, output);
        break;
    case 3:
        fft.FlatTopWindow(n, input, settings.fWinFuncAdjust, output);
        break;
    default: // rectangular: a plain copy, never corrected
        std::copy(input, input + n, output);
        break;
    }
}

} // namespace

void RunSpectrumAnalysis(const TmyFFT& fft, const AnalysisSettings& settings,
                         const AnalysisScratch& scratch, TMeasureData& record)
{
    const int32_t n = record.ad_dnum;
    if (!IsTransformSize(n)) {
        if (n == 0 && settings.fDCCut_FFT == 1)
            fft.DCCut(n, record.volts, scratch.dcCut);
        return;
    }
    if (settings.fDCCut_FFT == 1)
        fft.DCCut(n, record.volts, scratch.dcCut);
    else
        std::copy(record.volts, record.volts + n, scratch.dcCut);
    ApplyWindow(fft, settings, n, scratch.dcCut, scratch.transform);
    fft.RealFFT(n, kForward, scratch.transform, scratch.indexWork, scratch.tableArea);
    ScaleToRmsVolts(n, scratch.transform);
    fft.AmplitudeSpectrum(n, scratch.transform, record.spectrum);
}

} // namespace korvex
