// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/measurement/DataSetLoading.h"

#include <QString>

#include <cstdint>

namespace korvex {

// Which part of a FLAC/WAV file becomes a data set.
struct RecordingWindowRequest
{
    double fromSeconds = 0.0; // start, in seconds of samples from the file's first
    // Samples: one of the selectable counts (1024 .. 262144), or 0 for the largest that fits
    // the file from the start.
    int32_t count = 0;
    // Volts of a sample of 1.0 in a file without Korvex's metadata.
    double fullScaleVolts = 1.0;
};

// Loads a window of a FLAC or WAV file (a Korvex recording or a foreign file) into the target
// set as the data-load command loads a data file: the window or nothing, then the volts, the
// frequency step at the file's exact rate and the spectrum. A measurement also takes the
// file's unit settings and the window's count as the data count. False with a reason leaves
// the state as it was.
bool LoadRecordingWindow(const QString& path, const RecordingWindowRequest& request,
                         LoadTarget target, TMeasureState& state, const TmyFFT& fft,
                         QString& error);

} // namespace korvex
