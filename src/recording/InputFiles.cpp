// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/InputFiles.h"

#include "analysis/AnalysisSettings.h"
#include "core/AdUnitSettings.h"
#include "core/MeasureState.h"
#include "files/FileIdentities.h"
#include "files/FileProblem.h"
#include "files/TmyFile.h"
#include "recording/CodeArraySource.h"
#include "recording/SoundFileSource.h"

#include <QFileInfo>

#include <cmath>
#include <vector>

namespace korvex {
namespace {

// A .DTA data file: the whole file is read and checked at opening, then the window of its
// codes is handed out from memory.
class DataFileSource : public InputFileSource
{
public:
    // The codes passed in are already cut to the window, so block indices count from the window's
    // start.
    DataFileSource(const InputFileInfo& info, const InputWindow& window, std::vector<int32_t> codes)
        : InputFileSource(info, window), m_codes(info.format, std::move(codes))
    {
    }

    bool deliver(SampleConsumer& consumer, std::string& error) override
    {
        return m_codes.deliver(consumer, error);
    }

private:
    CodeArraySource m_codes;
};

// The loader fills the set's arrays, which point into these full-capacity buffers. Only the window
// is copied out at the end, so the large buffers are freed when this returns.
std::unique_ptr<InputFileSource> openDataFile(const QString& path, const InputWindow& window,
                                              std::string& error)
{
    std::vector<int32_t> codes(kSampleCapacity);
    std::vector<float> volts(kSampleCapacity);
    std::vector<int32_t> scratchCodes(kSampleCapacity);
    std::vector<float> scratchVolts(kSampleCapacity);
    TMeasureData set;
    set.codes = codes.data();
    set.volts = volts.data();
    AnalysisSettings settings;
    AutoSaveSettings autoSave;
    AdUnitSettings unit;
    FileProblem problem;
    if (!TmyFile().LoadDataFile(path, QString::fromLatin1(kDataFileIdentity), set, settings,
                                autoSave, unit,
                                LoadScratch{scratchCodes.data(), scratchVolts.data()}, &problem,
                                SampleVolts::CheckedOnly)) {
        // If the loader names no problem, a general reason is given instead.
        error = problem.isSet() ? problem.Describe().toStdString()
                                : std::string("cannot be read as a Korvex data file");
        return nullptr;
    }
    // The rate index and filter are read from the unit settings saved in the file and copied into
    // the set before DataSetFormat reads them; the channel comes from the same settings.
    set.spsSel = unit.spsSel;
    set.sinc3 = unit.sinc3;
    InputFileInfo info;
    info.kind = InputKind::DataFile;
    info.format = DataSetFormat(set, unit.ch_sel);
    info.totalSamples = set.ad_dnum;
    info.description = "Korvex data file";
    InputWindow resolved = window;
    if (!ResolveInputWindow(info.totalSamples, resolved, error))
        return nullptr;
    std::vector<int32_t> windowCodes(codes.begin() + resolved.firstSample,
                                     codes.begin() + resolved.firstSample + resolved.count);
    return std::make_unique<DataFileSource>(info, resolved, std::move(windowCodes));
}

} // namespace

// For example, with 1000 samples, a start of 200 and a count of -1, the count becomes 800; a count
// of 900, a count of 0 or a start of 1000 fails. A file of 0 samples fails for every window.
bool ResolveInputWindow(int64_t total, InputWindow& window, std::string& error)
{
    if (window.firstSample < 0 || window.firstSample >= total) {
        error = "the window starts at sample " + std::to_string(window.firstSample) +
                ", outside the " + std::to_string(total) + " samples the file holds";
        return false;
    }
    const int64_t left = total - window.firstSample;
    if (window.count < 0)
        window.count = left;
    if (window.count == 0 || window.count > left) {
        error = "the window of " + std::to_string(window.count) + " samples from sample " +
                std::to_string(window.firstSample) + " does not fit the " + std::to_string(total) +
                " samples the file holds";
        return false;
    }
    return true;
}

// The negated test also rejects NaN times. Samples above 9e18 are refused so that llround stays
// within int64. For example, 1.5 s at 1000 Hz gives sample 1500.
int64_t SampleAtSeconds(double seconds, double sampleRateHz)
{
    const double sample = seconds * sampleRateHz;
    if (!(seconds >= 0.0) || !std::isfinite(sample) || sample > 9.0e18)
        return -1;
    return std::llround(sample);
}

bool IsSoundFileName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("flac") || suffix == QLatin1String("wav");
}

// Any name other than .flac or .wav, whatever its extension, is read as a data file.
std::unique_ptr<InputFileSource> OpenInputFile(const QString& path, const InputWindow& window,
                                               double foreignFullScaleVolts, std::string& error)
{
    if (IsSoundFileName(path))
        return OpenSoundFile(path, window, foreignFullScaleVolts, error);
    return openDataFile(path, window, error);
}

} // namespace korvex
