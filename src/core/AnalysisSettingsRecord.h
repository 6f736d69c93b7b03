// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TColor.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace korvex {

constexpr int32_t kFrequencyPositions = 17; // 0.1 Hz .. 16 kHz
constexpr int32_t kDbPositions = 21;        // +20 dB .. -180 dB
constexpr int32_t kDataCountItems = 9;      // 1024 .. 262144
constexpr int32_t kMaxDataCount = 262144;

// How a measurement is analysed and how both graphs are scaled and coloured. The members
// carry the defaults; the names are the settings-file keys without their colon.
struct AnalysisSettings
{
    uint8_t fWaveGraph = 1;          // show the waveform graph above the spectrum
    uint8_t fSig_Volt = 0;           // waveform axis and statistics in volts instead of codes
    uint8_t fWinFuncAdjust = 0;      // correct the window's attenuation
    uint8_t fDCCut_FFT = 1;          // remove the mean before the FFT
    uint8_t fDCCut_SigGraph = 0;     // draw the waveform without its mean
    uint8_t fLogGraph = 1;           // logarithmic frequency axis (0 = linear)
    uint8_t fAbsoGraph = 1;          // absolute dB axis in dBV (0 = relative to the largest peak)
    int32_t index_FreqS = 0;         // frequency-scale position of the axis start (0.1 Hz)
    int32_t index_FreqE = 16;        // frequency-scale position of the axis end (16 kHz)
    int32_t index_dB_max = 2;        // dB-scale position of the top (0 dB)
    int32_t index_dB_min = 10;       // dB-scale position of the bottom (-80 dB)
    int32_t whichWindowFunc = 1;     // 0 rectangular, 1 Hanning, 2 Hamming, 3 flat top
    TColor PenColorGraph = 0x0000FF; // red
    TColor PenColorMainAxis = 0x808080;   // grey
    TColor PenColorSubAxis = 0xC0C0C0;    // silver
    TColor PenColorRefGraph = 0x808080;   // grey
    int32_t DataCountSel = 8;             // item of the data-count list
    int32_t DataCountMax = kMaxDataCount; // samples per measurement

    bool operator==(const AnalysisSettings& other) const;
    bool operator!=(const AnalysisSettings& other) const { return !(*this == other); }
};

// Automatic saving at the end of a measurement, kept beside the analysis settings.
struct AutoSaveSettings
{
    uint8_t fSaveDataFile = 0;
    QString DataFileName;  // full path of the data file
    QString StartDateTime; // start of the last measurement, "yyyy/MM/dd H:mm:ss"
    // The bytes each text was read from, when writing the text again would give other bytes
    // (a character with two codes, a byte the code page does not define); empty otherwise.
    // They travel with their text, so that a file names what it was given byte for byte;
    // once the text is changed they no longer apply and are ignored.
    QByteArray DataFileNameBytes{};
    QByteArray StartDateTimeBytes{};

    bool operator==(const AutoSaveSettings& other) const
    {
        return fSaveDataFile == other.fSaveDataFile && DataFileName == other.DataFileName &&
               StartDateTime == other.StartDateTime &&
               DataFileNameBytes == other.DataFileNameBytes &&
               StartDateTimeBytes == other.StartDateTimeBytes;
    }
};

} // namespace korvex
