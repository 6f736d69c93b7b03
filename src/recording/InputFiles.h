// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SampleStream.h"
#include "recording/RecordingMetadata.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

namespace korvex {

// Full scale given to a WAV or FLAC file without Korvex's metadata when the user names none:
// volts = sample × full scale, the sample running from -1 to 1.
constexpr double kForeignFullScaleVolts = 1.0;

enum class InputKind
{
    DataFile,  // Korvex's .DTA text file: one data set
    SoundFile, // a FLAC or WAV file: a Korvex recording or a foreign one
};

// What an input file holds, known once it is opened.
struct InputFileInfo
{
    InputKind kind = InputKind::DataFile;
    SampleStreamFormat format;
    int64_t totalSamples = 0;
    // A FLAC/WAV file that Korvex recorded: its metadata, with the exact rate in the format.
    bool korvexRecording = false;
    RecordingMetadata metadata;
    int32_t headerRate = 0;  // the whole rate the container's header holds
    std::string description; // e.g. "FLAC, 24-bit" for messages and reports
};

// The part of a file to read: `count` samples from `firstSample`; a count of -1 reads to the
// end of the file.
struct InputWindow
{
    int64_t firstSample = 0;
    int64_t count = -1;
};

// Checks a window against a file of `total` samples and fills in a count of -1; false with a
// reason for a window that is empty or reaches outside the file.
bool ResolveInputWindow(int64_t total, InputWindow& window, std::string& error);

// The sample nearest `seconds` after the start at an exact rate; -1 for a negative or
// non-finite time.
int64_t SampleAtSeconds(double seconds, double sampleRateHz);

// An input file opened for reading as a sample stream: the window of it that was asked for.
// Sample indices in the blocks count from the window's start; a block that starts a new run
// of a Korvex recording (samples were lost before it) is marked as not contiguous.
class InputFileSource : public SampleSource
{
public:
    const InputFileInfo& info() const { return m_info; }
    const InputWindow& window() const { return m_window; }

    SampleStreamFormat format() const override { return m_info.format; }
    int64_t sampleCount() const override { return m_window.count; }

protected:
    InputFileSource(const InputFileInfo& info, const InputWindow& window)
        : m_info(info), m_window(window)
    {
    }

private:
    InputFileInfo m_info;
    InputWindow m_window;
};

// Opens a .DTA data file, or a .flac or .wav file (Korvex's recordings and files other
// programs wrote: 8/16/24/32-bit integers or floats, the first channel of several), for
// reading the window asked for. `foreignFullScaleVolts` scales files without Korvex's
// metadata. Null with a reason for a file that cannot be read, damaged metadata or a window
// outside the file.
std::unique_ptr<InputFileSource> OpenInputFile(const QString& path, const InputWindow& window,
                                               double foreignFullScaleVolts, std::string& error);

// True for the names OpenInputFile reads as FLAC or WAV (by extension, any case).
bool IsSoundFileName(const QString& path);

} // namespace korvex
