// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RecordingFileWriter.h"

#include "core/MeasureData.h"
#include "recording/InputFiles.h"

#include <QFile>

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace korvex {

// std::lround rounds halves away from zero, so 2.5 Hz gives 3. A rate such as 0.4 Hz, which rounds
// to 0, is raised to 1.
int32_t HeaderRate(double sampleRateHz)
{
    return std::max<int32_t>(1, static_cast<int32_t>(std::lround(sampleRateHz)));
}

RecordingFileWriter::~RecordingFileWriter()
{
    std::string ignored;
    close(ignored);
}

bool RecordingFileWriter::open(const QString& path, const RecordingMetadata& metadata,
                               std::string& error)
{
    std::string ignored;
    // Any file still open is finished first, so calling open again completes the previous
    // recording.
    close(ignored);
    // FLAC is chosen only for a name that IsSoundFileName accepts and that ends in .flac in any
    // case. Every other name gets RF64.
    m_flac = !IsSoundFileName(path) ? false : path.toLower().endsWith(QLatin1String(".flac"));
    SF_INFO header{};
    header.samplerate = HeaderRate(metadata.sampleRateHz);
    header.channels = 1;
    header.format = (m_flac ? SF_FORMAT_FLAC : SF_FORMAT_RF64) | SF_FORMAT_PCM_24;
    m_file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &header);
    if (!m_file) {
        error = std::string("cannot be created: ") + sf_strerror(nullptr);
        return false;
    }
    // With auto-downgrade, libsndfile writes a plain WAV when the file stays below the RF64 size
    // limit.
    if (!m_flac)
        sf_command(m_file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    const std::string comment = RecordingCommentText(metadata);
    // If any of the three strings is refused, the file is closed and m_file is left null, so a
    // later write reports that the file is not open.
    if (sf_set_string(m_file, SF_STR_COMMENT, comment.c_str()) != 0 ||
        sf_set_string(m_file, SF_STR_SOFTWARE, metadata.program.c_str()) != 0 ||
        sf_set_string(m_file, SF_STR_DATE, metadata.startDateTime.c_str()) != 0) {
        error = std::string("cannot hold the recording's metadata: ") + sf_strerror(m_file);
        sf_close(m_file);
        m_file = nullptr;
        return false;
    }
    // The count is reset only after a successful open.
    m_samples = 0;
    return true;
}

bool RecordingFileWriter::write(const int32_t* codes, int32_t count, std::string& error)
{
    if (!m_file) {
        error = "the file is not open";
        return false;
    }
    // Codes are converted and written in chunks as large as m_buffer, 4096 frames.
    constexpr int32_t kChunk = static_cast<int32_t>(sizeof m_buffer / sizeof m_buffer[0]);
    for (int32_t first = 0; first < count; first += kChunk) {
        const int32_t n = std::min(kChunk, count - first);
        // libsndfile takes integers left-aligned in 32 bits and keeps the top 24 of them. A
        // code outside the converter's range (never from the unit) is held at its end.
        for (int32_t i = 0; i < n; ++i) {
            // The clamp keeps the offset inside the signed 24-bit range that runs from
            // -kMidScaleCode to kMidScaleCode - 1.
            const int64_t offset = std::clamp<int64_t>(OffsetFromMidScale(codes[first + i]),
                                                       -kMidScaleCode, kMidScaleCode - 1);
            // The shift is done on the unsigned value so that negative offsets are shifted without
            // signed overflow. For example, an offset of -1 becomes 0xFFFFFF00, whose top 24 bits
            // still read -1.
            m_buffer[i] = static_cast<int32_t>(static_cast<uint32_t>(offset) << 8);
        }
        const sf_count_t written = sf_writef_int(m_file, m_buffer, n);
        if (written != n) {
            error = std::string("writing failed: ") + sf_strerror(m_file);
            // Part of this chunk may have reached the disk: the file is cut back to the
            // samples written before it, so that its header and its data agree.
            if (!m_flac) {
                // m_samples counts only the chunks written before this one. FLAC output is not
                // truncated.
                sf_count_t frames = m_samples;
                sf_command(m_file, SFC_FILE_TRUNCATE, &frames, sizeof frames);
            }
            return false;
        }
        // The count advances per chunk, so a failure in a later chunk keeps the earlier chunks
        // counted.
        m_samples += written;
    }
    return true;
}

void RecordingFileWriter::updateHeader()
{
    if (m_file && !m_flac)
        sf_command(m_file, SFC_UPDATE_HEADER_NOW, nullptr, 0);
}

bool RecordingFileWriter::close(std::string& error)
{
    if (!m_file)
        return true;
    // m_file is cleared whatever the status, so a second close returns true.
    const int status = sf_close(m_file);
    m_file = nullptr;
    if (status != 0) {
        error = std::string("finishing the file failed: ") + sf_error_number(status);
        return false;
    }
    return true;
}

} // namespace korvex
