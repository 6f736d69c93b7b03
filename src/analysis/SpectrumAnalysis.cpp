// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpectrumAnalysis.h"

#include "analysis/RealTransform.h"

#include <algorithm>

namespace korvex {

void RunSpectrumAnalysis(const TmyFFT& fft, const AnalysisSettings& settings,
                         const AnalysisScratch& scratch, TMeasureData& record)
{
    const int32_t n = record.ad_dnum;
    const bool summed = settings.fDCCut_FFT == 1 && IsTransformSize(n);
    RunSpectrumAnalysisWithMean(fft, settings, scratch, record,
                                summed ? fft.Mean(n, record.volts) : 0.0f);
}

void RunSpectrumAnalysisWithMean(const TmyFFT& fft, const AnalysisSettings& settings,
                                 const AnalysisScratch& scratch, TMeasureData& record,
                                 float voltsMean)
{
    const int32_t n = record.ad_dnum;
    if (!IsTransformSize(n)) {
        if (n == 0 && settings.fDCCut_FFT == 1)
            fft.DCCut(n, record.volts, scratch.dcCut);
        return;
    }
    // The DC removal and the window are applied to each sample on its way straight into its
    // bit-reversed place in the transform buffer; the scaling to RMS volts is done on the way
    // to the amplitudes. Every value is the one the steps give one after the other, in the
    // same order of operations. Divisions by N are multiplications by 1/N: N is a power of
    // two, so 1/N is exact and both give the same rounded result for every value.
    const float mean = settings.fDCCut_FFT == 1 ? voltsMean : 0.0f;
    const WindowApplication window =
        fft.TransformWindow(settings.whichWindowFunc, n, mean, settings.fWinFuncAdjust);
    ForwardRealTransformFrom(n, record.volts, window, scratch.transform, scratch.indexWork,
                             scratch.tableArea);
    fft.ScaledAmplitudeSpectrum(n, scratch.transform, 1.0f / static_cast<float>(n), kRmsScale,
                                record.spectrum);
}

void PrepareSpectrumAnalysis(const TmyFFT& fft, const AnalysisSettings& settings,
                             const AnalysisScratch& scratch, TMeasureData& record, int32_t count)
{
    if (!IsTransformSize(count))
        return;
    PrepareTransform(count, scratch.indexWork, scratch.tableArea);
    fft.TransformWindow(settings.whichWindowFunc, count, 0.0f, settings.fWinFuncAdjust);
    std::fill_n(record.volts, count, 0.0f);
    std::fill_n(record.spectrum, count / 2, 0.0f);
    std::fill_n(scratch.transform, count, 0.0f);
}

} // namespace korvex
