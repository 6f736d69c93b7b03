// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "analysis/TmyFFT.h"
#include "core/MeasureData.h"
#include "core/MeasureState.h"

namespace korvex {

// Scaling of the packed transform to RMS volts: the DC term is divided by N, every other term
// multiplied by this decimal (not the exact square root of 2) and divided by N.
constexpr float kRmsScale = 1.414213562f;

// The analysis pass of one data record: DC removal (fDCCut_FFT) and the window
// (whichWindowFunc, correction by fWinFuncAdjust) into the transform buffer, the real FFT,
// the scaling to RMS volts and the amplitude spectrum into record.spectrum (N/2 lines).
// The record's volts, count and deltaF stay as they are; the transform buffer and the tables
// in the scratch areas are overwritten.
// A window index other than 1..3 is the rectangular window, which never corrects.
//
// The record's count must be a power of two the transform handles (4 .. 262144); the unit and
// the data files give 1024 .. 262144. Any other count leaves the spectrum untouched; an empty
// record with DC removal on meets DCCut's division-by-zero warning.
void RunSpectrumAnalysis(const TmyFFT& fft, const AnalysisSettings& settings,
                         const AnalysisScratch& scratch, TMeasureData& record);

// The same pass for a record whose volts were just summed: `voltsMean` must be the mean
// TmyFFT::Mean gives for record.volts (the double sum in sample order, divided by the count),
// as the conversion from codes computes it on its way; the pass then does not sum again.
void RunSpectrumAnalysisWithMean(const TmyFFT& fft, const AnalysisSettings& settings,
                                 const AnalysisScratch& scratch, TMeasureData& record,
                                 float voltsMean);

// Makes the pass on a record of `count` samples ready ahead of it, while the unit is still
// sampling: the transform's tables are copied into the scratch areas, the window's factors
// built, and the pages of the record's volts and spectrum and of the transform buffer taken
// from the system by writing zeros into them. The record's volts and spectrum are cleared;
// its codes stay. A count the pass cannot take prepares nothing.
void PrepareSpectrumAnalysis(const TmyFFT& fft, const AnalysisSettings& settings,
                             const AnalysisScratch& scratch, TMeasureData& record, int32_t count);

} // namespace korvex
