// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace korvex {

class TMeasureState;
class TmyFFT;
class TmyFile;
struct FileProblem;

enum class LoadTarget
{
    Measurement, // the data set `data`, with the file's settings
    Reference,   // the data set `ref`, drawn over the measurement
};

// Loads a data file into the target set as the data-load commands do: the whole file or
// nothing; then the codes are converted under the file's unit settings and analysed. A
// measurement takes over the file's analysis, automatic-save and unit settings, its path as
// the data file name, and gets its RMS value and code statistics; a reference keeps only its
// unit settings. False leaves the state exactly as it was; `problem`, when given, learns why
// the file was refused.
bool LoadDataSet(const QString& path, LoadTarget target, TMeasureState& state, const TmyFile& files,
                 const TmyFFT& fft, FileProblem* problem = nullptr);

} // namespace korvex
