// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/PeakReadoutText.h"

#include "analysis/SpectrumStats.h"
#include "core/FrequencyText.h"
#include "core/TextFunctions.h"
#include "graphs/SpectrumBins.h"
#include "graphs/SpectrumDecibels.h"
#include "graphs/SpectrumScale.h"

namespace korvex {

// Units are tried largest first, and the first whose lower bound the value reaches is used. For
// example, 0.0042 V fails the 1 V bound and passes the 1e-3 bound, so it is formatted as 4.2 in
// mVrms.
AmplitudeText FormatAmplitude(float volts)
{
    struct Unit
    {
        float from;
        double factor;
        const char* name;
    };
    static constexpr Unit kUnits[] = {
        {1.0f, 1.0, "Vrms"},
        {1.0e-3f, 1.0e3, "mVrms"},
        {1.0e-6f, 1.0e6, "uVrms"},
    };
    for (const Unit& unit : kUnits) {
        if (volts >= unit.from)
            return {FormatPicture(static_cast<double>(volts) * unit.factor, 3),
                    QString::fromLatin1(unit.name)};
    }
    // Nanovolts take every value below a microvolt. Zero and negative values land here, and so
    // does NaN, because each >= comparison above fails for it.
    return {FormatPicture(static_cast<double>(volts) * 1.0e9, 3), QStringLiteral("nVrms")};
}

TPeakReadout FormatPeakReadout(float amplitude, float decibels, int32_t bin, float deltaF)
{
    const AmplitudeText text = FormatAmplitude(amplitude);
    TPeakReadout readout;
    readout.volt = text.value;
    readout.unit = text.unit;
    readout.dB = FormatPicture(static_cast<double>(decibels), 2);
    // The frequency comes from LineFrequency(bin, deltaF), and deltaF is passed along so that
    // FormatFrequency can pick its decimals from the line spacing.
    readout.hz = FormatFrequency(LineFrequency(bin, deltaF), static_cast<double>(deltaF));
    return readout;
}

TPeakReadout LargestPeakReadout(const TMeasureData& data, const AnalysisSettings& settings)
{
    const SpectrumPeak peak = LargestPeak(data.spectrum, SpectrumBinCount(data));
    // The largest line is also the 0-dB amplitude of the relative scale.
    const DecibelConversion toDecibels(settings, peak.amplitude);
    // readoutLevel is used rather than operator(), so a peak below the axis floor still shows its
    // own level. On the relative scale the 0-dB amplitude is this peak itself, so a positive peak
    // reads log2(1) = 0 dB.
    return FormatPeakReadout(peak.amplitude, toDecibels.readoutLevel(peak.amplitude), peak.bin,
                             data.deltaF);
}

} // namespace korvex
