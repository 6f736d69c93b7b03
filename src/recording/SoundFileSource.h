// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/InputFiles.h"

#include <QString>

#include <memory>
#include <string>

namespace korvex {

// Reads the header and metadata of a FLAC or WAV file; false with a reason for a file
// libsndfile cannot open or a Korvex recording whose metadata is damaged.
bool ReadSoundFileInfo(const QString& path, double foreignFullScaleVolts, InputFileInfo& info,
                       std::string& error);

// A FLAC or WAV file read through libsndfile as a stream of codes and volts.
std::unique_ptr<InputFileSource> OpenSoundFile(const QString& path, const InputWindow& window,
                                               double foreignFullScaleVolts, std::string& error);

} // namespace korvex
