// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AnalysisSettingsRecord.h"
#include "core/MeasureData.h"
#include "core/AdUnitSettings.h"

#include <cstdint>
#include <memory>

namespace korvex {

constexpr int32_t kIndexWorkCapacity = 1000;

// Every sample, work and spectrum buffer of the program in one block, allocated once with
// the main state so that no measurement, load or analysis allocates sample memory.
struct SampleBuffers
{
    int32_t dataCodes[kSampleCapacity];
    float dataVolts[kSampleCapacity];
    int32_t refCodes[kSampleCapacity];
    float refVolts[kSampleCapacity];
    int32_t indexWork[kIndexWorkCapacity]; // integer work area of the real FFT
    float tableArea[kSampleCapacity];      // trigonometric tables of the real FFT
    float dcCut[kSampleCapacity];          // output of the DC step (TmyFFT::DCCut) for its callers
    float transform[kSampleCapacity];      // windowed signal, transformed in place
    float dataSpectrum[kSpectrumCapacity];
    float refSpectrum[kSpectrumCapacity];
    int32_t loadCodes[kSampleCapacity]; // a data file being read, until it proves valid
    float loadVolts[kSampleCapacity];
};

// The scratch storage one analysis pass works in, shared by both data sets.
struct AnalysisScratch
{
    float* dcCut;
    float* transform;
    int32_t* indexWork;
    float* tableArea;
};

// Where a data file is read before it replaces a data set, so that a damaged file never
// leaves a mix of two data sets behind.
struct LoadScratch
{
    int32_t* codes;
    float* volts;
};

// The main window's state: run flags, readout values, settings records and both data sets
// with their buffers. Plain data, so the measurement sequence and the command-line tool can
// work on it without a window.
class TMeasureState
{
public:
    TMeasureState();
    TMeasureState(const TMeasureState&) = delete;
    TMeasureState& operator=(const TMeasureState&) = delete;

    AnalysisScratch scratch() const;
    LoadScratch loadScratch() const;

    bool showingDeltaF = false; // status panel 2 shows the resolution text (else statistics)
    bool firstIdle = true;
    bool unitReady = false;
    bool measuring = false;
    bool dataPresent = false;
    bool refPresent = false;
    bool dataSaved = false;
    bool resizePending = false;
    // The data file that holds the present data set (saved, automatically saved or loaded);
    // empty while the data is in no file. The title names it, and only it.
    QString dataFileOfData;
    // The data file the reference data set was read from, while one is present.
    QString refFileOfData;

    int32_t meanCode = 0;
    float codeStdDev = 0.0f;
    float rmsVolts = 0.0f;
    AdUnitSettings adSettingsEdit; // edited by the AD unit dialog, used at the next start
    int32_t receivedCount = 0;
    uint8_t dialogCancelled = 0;
    AdUnitSettings adSettings;    // settings of the present data
    AdUnitSettings refAdSettings; // settings of the reference data
    AutoSaveSettings autoSave;
    AnalysisSettings settings;
    TMeasureData data;
    TMeasureData ref;

private:
    struct FreeBuffers
    {
        void operator()(SampleBuffers* buffers) const;
    };
    std::unique_ptr<SampleBuffers, FreeBuffers> m_buffers;
};

} // namespace korvex
