// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/SoundFileSource.h"

#include "core/MeasureData.h"
#include "recording/ExactRate.h"
#include "recording/SampleBlocks.h"

#include <QFile>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace korvex {
namespace {

struct SndFileCloser
{
    // unique_ptr never calls the deleter for a null handle, so sf_close sees only open files.
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFileHandle = std::unique_ptr<SNDFILE, SndFileCloser>;

std::string sampleTypeName(int format)
{
    // Only the subtype bits are examined. Signed and unsigned 8-bit share one name.
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return "8-bit";
    case SF_FORMAT_PCM_16:
        return "16-bit";
    case SF_FORMAT_PCM_24:
        return "24-bit";
    case SF_FORMAT_PCM_32:
        return "32-bit";
    case SF_FORMAT_FLOAT:
        return "32-bit float";
    case SF_FORMAT_DOUBLE:
        return "64-bit float";
    default:
        return "other samples";
    }
}

std::string containerName(int format)
{
    // Any container other than FLAC and RF64 is named WAV.
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_FLAC:
        return "FLAC";
    case SF_FORMAT_RF64:
        return "RF64";
    default:
        return "WAV";
    }
}

// libsndfile shortens the data of a WAV file whose header announces more than the file holds
// and only says so in its log: such a file was cut off and is refused.
bool headerAnnouncesMoreThanFileHolds(SNDFILE* file)
{
    char log[4096] = {};
    // The zero-filled buffer keeps the log text terminated for strstr.
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    return std::strstr(log, "should be") != nullptr || std::strstr(log, "too long") != nullptr;
}

SndFileHandle openSoundFile(const QString& path, SF_INFO& header, std::string& error)
{
    // The header is zeroed before sf_open, which fills it in read mode. error is set only when
    // opening fails, from libsndfile's global error text.
    header = SF_INFO{};
    SndFileHandle file(sf_open(QFile::encodeName(path).constData(), SFM_READ, &header));
    if (!file)
        error = std::string("cannot be read as FLAC or WAV: ") + sf_strerror(nullptr);
    return file;
}

// Reads and drops `frames` frames; false when the file ends first.
bool skipFrames(SNDFILE* file, int channels, int64_t frames)
{
    // The scratch buffer holds every channel of one block, and each read asks for at most
    // kStreamBlockSamples frames.
    std::vector<int32_t> scratch(static_cast<size_t>(kStreamBlockSamples) * channels);
    while (frames > 0) {
        const sf_count_t got =
            sf_readf_int(file, scratch.data(), std::min<int64_t>(frames, kStreamBlockSamples));
        // A read that returns nothing before the count is reached means the file ended first.
        if (got <= 0)
            return false;
        frames -= got;
    }
    return true;
}

// A FLAC file whose writer was stopped before it could finish (killed, or the disk full)
// keeps 0, "unknown", as its length: the frames that decode are counted instead.
int64_t countDecodableFrames(SNDFILE* file, int channels)
{
    std::vector<int32_t> scratch(static_cast<size_t>(65536) * channels);
    int64_t total = 0;
    // The whole file is decoded in 65536-frame reads, leaving the read position at its end;
    // deliver later seeks to where it starts.
    for (sf_count_t got; (got = sf_readf_int(file, scratch.data(), 65536)) > 0;)
        total += got;
    return total;
}

bool describe(SNDFILE* file, const SF_INFO& header, double foreignFullScaleVolts,
              InputFileInfo& info, std::string& error)
{
    // The kind, total and description are filled before any check, so even a refused file carries
    // its description.
    info = InputFileInfo{};
    info.kind = InputKind::SoundFile;
    info.totalSamples = header.frames;
    info.headerRate = header.samplerate;
    info.description = containerName(header.format) + ", " + sampleTypeName(header.format);
    if (header.channels < 1 || header.samplerate < 1) {
        error = "the header holds no channel or no rate";
        return false;
    }
    // A FLAC length of 0 or SF_COUNT_MAX is treated as unknown.
    if ((header.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC &&
        (header.frames <= 0 || header.frames == SF_COUNT_MAX)) {
        info.totalSamples = countDecodableFrames(file, header.channels);
        info.description += " (not finished by its writer: the samples that decode were counted)";
    }
    // The cut-off check applies to WAV and RF64 only.
    if ((header.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_FLAC &&
        headerAnnouncesMoreThanFileHolds(file)) {
        error = "the file is shorter than its header says: it was cut off";
        return false;
    }

    const char* comment = sf_get_string(file, SF_STR_COMMENT);
    // A file without a comment is parsed as an empty one and so reads as Foreign.
    const CommentKind kind = ParseRecordingComment(comment ? comment : "", info.metadata, error);
    if (kind == CommentKind::Damaged)
        return false;
    SampleStreamFormat& format = info.format;
    if (kind == CommentKind::Korvex) {
        // A Korvex recording must match exactly what RecordingFileWriter writes, one channel of
        // 24-bit PCM.
        if (header.channels != 1 || (header.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_24) {
            error = "a Korvex recording must hold one channel of 24-bit samples";
            return false;
        }
        info.korvexRecording = true;
        format.sampleRateHz = info.metadata.sampleRateHz;
        format.voltsPerCode = info.metadata.voltsPerCode;
        format.spsSel = info.metadata.spsSel;
        format.sinc3 = info.metadata.sinc3;
        format.channel = info.metadata.channel;
        format.converterCodes = true;
        return true;
    }
    // The full scale is checked only for foreign files. The negated test also rejects NaN, and
    // isfinite rejects infinity.
    if (!(foreignFullScaleVolts > 0.0) || !std::isfinite(foreignFullScaleVolts)) {
        error = "the full scale must be a voltage above 0";
        return false;
    }
    format.sampleRateHz = header.samplerate;
    // The step is full scale / kCodesPerHalfRange. sinc3 is left as the reset format holds it.
    format.voltsPerCode = foreignFullScaleVolts / kCodesPerHalfRange;
    format.spsSel = -1;
    format.channel = 0;
    format.converterCodes = false;
    return true;
}

class SoundFileSource : public InputFileSource
{
public:
    // The source takes ownership of the open handle. It keeps the path so that seekTo can open the
    // file again.
    SoundFileSource(const QString& path, SndFileHandle file, int channels,
                    const InputFileInfo& info, const InputWindow& window)
        : InputFileSource(info, window), m_path(path), m_file(std::move(file)), m_channels(channels)
    {
    }

    bool deliver(SampleConsumer& consumer, std::string& error) override;

private:
    bool seekTo(int64_t first);

    QString m_path;
    SndFileHandle m_file;
    int m_channels;
};

// A file without a known length cannot always seek: it is read again from its start.
bool SoundFileSource::seekTo(int64_t first)
{
    // A direct seek is tried first.
    if (sf_seek(m_file.get(), first, SEEK_SET) == first)
        return true;
    SF_INFO header;
    std::string ignored;
    // The old handle is replaced only when reopening and skipping both succeed.
    SndFileHandle again = openSoundFile(m_path, header, ignored);
    if (!again || !skipFrames(again.get(), m_channels, first))
        return false;
    m_file = std::move(again);
    return true;
}

bool SoundFileSource::deliver(SampleConsumer& consumer, std::string& error)
{
    const InputFileInfo& in = info();
    const int64_t first = window().firstSample;
    const int64_t count = window().count;
    // Korvex's recordings restart the unit at every run: the samples before a run's start
    // and the run itself are not contiguous.
    const int64_t runSamples = in.korvexRecording ? in.metadata.runSamples : 0;
    // For a foreign file this gives back the foreignFullScaleVolts that describe divided.
    const double fullScale = in.format.voltsPerCode * kCodesPerHalfRange;

    // begin comes before the seek, and end is called on every return path after it.
    consumer.begin(in.format);
    if (!seekTo(first)) {
        error = "the file cannot be read from sample " + std::to_string(first);
        consumer.end();
        return false;
    }
    // Frames arrive interleaved, and only channel 0, at index i × m_channels, is delivered.
    std::vector<double> frames(static_cast<size_t>(kStreamBlockSamples) * m_channels);
    std::vector<int32_t> codes(kStreamBlockSamples);
    std::vector<double> volts(kStreamBlockSamples);
    int64_t done = 0;
    while (done < count) {
        const int64_t position = first + done;
        int64_t wanted = std::min<int64_t>(kStreamBlockSamples, count - done);
        // A block never crosses a run boundary. With 262144 samples per run at position 262000,
        // wanted is min(8192, 144) = 144, so the next block starts at 262144.
        if (runSamples > 0)
            wanted = std::min(wanted, runSamples - position % runSamples);
        // Integer samples are read as doubles that libsndfile scales to the range -1 to 1 by
        // default.
        const sf_count_t got = sf_readf_double(m_file.get(), frames.data(), wanted);
        const auto n = static_cast<int32_t>(std::max<sf_count_t>(got, 0));
        for (int32_t i = 0; i < n; ++i) {
            const double sample = frames[static_cast<size_t>(i) * m_channels];
            // Rounding to the nearest integer keeps small floating-point error from shifting a
            // code. The clamp keeps the code inside the converter's range.
            const double offset = std::clamp(std::nearbyint(sample * kCodesPerHalfRange),
                                             -kCodesPerHalfRange, kCodesPerHalfRange - 1.0);
            codes[i] = kMidScaleCode + static_cast<int32_t>(offset);
            // Volts come from the sample itself, not from the clamped code.
            volts[i] = sample * fullScale;
        }
        if (n > 0) {
            SampleBlock block;
            // The index counts from the start of the window, not from the start of the file.
            block.firstIndex = done;
            block.codes = codes.data();
            block.volts = volts.data();
            block.count = n;
            // Only a run start other than the window's first block breaks contiguity. With the
            // window at 0 and 600000 samples, the blocks at 262144 and 524288 are flagged.
            block.contiguousWithPrevious =
                !(done > 0 && runSamples > 0 && position % runSamples == 0);
            consumer.consume(block);
        }
        done += n;
        // A short read ends delivery with an error. The samples already handed over stay with the
        // consumer.
        if (n < wanted) {
            const char* reason = sf_strerror(m_file.get());
            error = "the file ends or is damaged at sample " + std::to_string(first + done) +
                    " of the " + std::to_string(in.totalSamples) + " its header announces (" +
                    reason + ")";
            consumer.end();
            return false;
        }
    }
    consumer.end();
    return true;
}

} // namespace

bool ReadSoundFileInfo(const QString& path, double foreignFullScaleVolts, InputFileInfo& info,
                       std::string& error)
{
    SF_INFO header;
    const SndFileHandle file = openSoundFile(path, header, error);
    // The handle closes when this function returns, so only the description is kept.
    return file && describe(file.get(), header, foreignFullScaleVolts, info, error);
}

std::unique_ptr<InputFileSource> OpenSoundFile(const QString& path, const InputWindow& window,
                                               double foreignFullScaleVolts, std::string& error)
{
    SF_INFO header;
    SndFileHandle file = openSoundFile(path, header, error);
    InputFileInfo info;
    if (!file || !describe(file.get(), header, foreignFullScaleVolts, info, error))
        return nullptr;
    // The window is resolved on a copy against the total, which for an unfinished FLAC is the
    // counted total.
    InputWindow resolved = window;
    if (!ResolveInputWindow(info.totalSamples, resolved, error))
        return nullptr;
    return std::make_unique<SoundFileSource>(path, std::move(file), header.channels, info,
                                             resolved);
}

} // namespace korvex
