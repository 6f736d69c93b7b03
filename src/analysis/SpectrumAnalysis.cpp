// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpectrumAnalysis.h"

#include "analysis/RealTransform.h"

#include <algorithm>
#include <optional>

namespace korvex {

namespace {

// The pass with the mean to remove known, or (knownMean empty) summed on the way while the
// samples are copied into the transform buffer. The DC removal and the window are applied to
// each value as the first butterfly stage takes it, the scaling to RMS volts on the way to
// the amplitudes. Every value is the one the steps give one after the other, in the same
// order of operations. Divisions by N are multiplications by 1/N: N is a power of two, so
// 1/N is exact and both give the same rounded result for every value.
void RunPass(const TmyFFT& fft, const AnalysisSettings& settings, const AnalysisScratch& scratch,
             TMeasureData& record, std::optional<float> knownMean)
{
    const int32_t n = record.ad_dnum;
    if (!IsTransformSize(n)) {
        if (n == 0 && settings.fDCCut_FFT == 1)
            fft.DCCut(n, record.volts, scratch.dcCut);
        return;
    }
    WindowApplication window =
        fft.TransformWindow(settings.whichWindowFunc, n, 0.0f, settings.fWinFuncAdjust);
    if (settings.fDCCut_FFT == 1 && !knownMean) {
        const double sum = CopyForTransformAndSum(n, record.volts, scratch.transform,
                                                  scratch.indexWork, scratch.tableArea);
        window.offset = static_cast<float>(sum / n); // as TmyFFT::Mean divides it
    } else {
        CopyForTransform(n, record.volts, scratch.transform, scratch.indexWork, scratch.tableArea);
        window.offset = settings.fDCCut_FFT == 1 ? *knownMean : 0.0f;
    }
    TransformWindowedCopy(n, window, scratch.transform, scratch.tableArea);
    fft.ScaledAmplitudeSpectrum(n, scratch.transform, 1.0f / static_cast<float>(n), kRmsScale,
                                record.spectrum);
}

} // namespace

void RunSpectrumAnalysis(const TmyFFT& fft, const AnalysisSettings& settings,
                         const AnalysisScratch& scratch, TMeasureData& record)
{
    RunPass(fft, settings, scratch, record, std::nullopt);
}

void RunSpectrumAnalysisWithMean(const TmyFFT& fft, const AnalysisSettings& settings,
                                 const AnalysisScratch& scratch, TMeasureData& record,
                                 float voltsMean)
{
    RunPass(fft, settings, scratch, record, voltsMean);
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
