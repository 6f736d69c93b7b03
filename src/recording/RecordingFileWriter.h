// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/RecordingMetadata.h"

#include <QString>

#include <cstdint>
#include <string>

struct sf_private_tag;

namespace korvex {

// Writes a recording as one channel of 24-bit PCM holding each code's offset from mid-scale,
// so that the codes come back exactly: FLAC for a .flac name, WAV (RF64 once it passes 4 GiB)
// otherwise. The header holds the nearest whole rate; the comment holds the metadata with
// the exact one.
class RecordingFileWriter
{
public:
    RecordingFileWriter() = default;
    ~RecordingFileWriter();
    RecordingFileWriter(const RecordingFileWriter&) = delete;
    RecordingFileWriter& operator=(const RecordingFileWriter&) = delete;

    bool open(const QString& path, const RecordingMetadata& metadata, std::string& error);
    bool write(const int32_t* codes, int32_t count, std::string& error);
    // Brings the WAV header up to date with what was written, so that a file whose writer is
    // killed still announces the samples it holds. A FLAC file needs nothing: its frames
    // stand on their own.
    void updateHeader();
    // Finishes the file; the file stays readable whatever the answer.
    bool close(std::string& error);

    bool isOpen() const { return m_file != nullptr; }
    int64_t samplesWritten() const { return m_samples; }

private:
    ::sf_private_tag* m_file = nullptr;
    bool m_flac = false;
    int64_t m_samples = 0;
    int32_t m_buffer[4096];
};

// The whole rate a container's header holds for an exact rate: the nearest, at least 1.
int32_t HeaderRate(double sampleRateHz);

} // namespace korvex
