// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/RecordingLoading.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/SpectrumAnalysis.h"
#include "analysis/SpectrumStats.h"
#include "app/measurement/DataSetOperations.h"
#include "core/MeasureState.h"
#include "files/SettingsSections.h"
#include "recording/InputFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace korvex {
namespace {

// Copies the delivered window into the load buffers, volts in single precision as the data
// sets keep them, with their extremes and their mean summed in double precision.
class WindowCopy : public SampleConsumer
{
public:
    // The scratch buffers are filled in place of the state's data sets, so a failed load leaves
    // those sets untouched.
    explicit WindowCopy(const LoadScratch& scratch) : m_scratch(scratch) {}

    // Only the count is reset; the extremes and the sum start from their initial values.
    void begin(const SampleStreamFormat&) override { count = 0; }
    void consume(const SampleBlock& block) override
    {
        // Samples beyond kSampleCapacity are dropped. The count then falls short of the request,
        // which the loader treats as a failure.
        const int32_t room = std::min(block.count, kSampleCapacity - count);
        for (int32_t i = 0; i < room; ++i) {
            const auto volts = static_cast<float>(block.volts[i]);
            m_scratch.codes[count + i] = block.codes[i];
            m_scratch.volts[count + i] = volts;
            maximum = std::max(maximum, volts);
            minimum = std::min(minimum, volts);
            sum += static_cast<double>(volts);
        }
        count += room;
    }

    int32_t count = 0;
    float maximum = -10.0f;
    float minimum = 10.0f;
    double sum = 0.0;

private:
    LoadScratch m_scratch;
};

// Goes through every item and keeps the count of the last one, in item order, that fits in
// `samples`. The result is 0 when none fits, which the caller then refuses.
int32_t largestCountThatFits(int64_t samples)
{
    int32_t count = 0;
    for (int32_t item = 0; item < kDataCountItems; ++item) {
        if (DataCountForItem(item) <= samples)
            count = DataCountForItem(item);
    }
    return count;
}

// A missing or unreadable start time gives an empty text rather than an invalid date.
QString startText(const std::string& isoDateTime)
{
    const QDateTime start = QDateTime::fromString(QString::fromStdString(isoDateTime), Qt::ISODate);
    return start.isValid() ? start.toLocalTime().toString(QStringLiteral("yyyy/MM/dd H:mm:ss"))
                           : QString();
}

} // namespace

bool LoadRecordingWindow(const QString& path, const RecordingWindowRequest& request,
                         LoadTarget target, TMeasureState& state, const TmyFFT& fft, QString& error)
{
    std::string reason;
    // The whole file is opened first only to learn its rate and length, so the window can be
    // placed and checked before any samples are read.
    const auto whole = OpenInputFile(path, InputWindow{}, request.fullScaleVolts, reason);
    if (!whole) {
        error = QString::fromStdString(reason);
        return false;
    }
    const InputFileInfo info = whole->info();
    const int64_t first = SampleAtSeconds(request.fromSeconds, info.format.sampleRateHz);
    if (first < 0 || first >= info.totalSamples) {
        error = QStringLiteral("the start %1 s is outside the file's %2 s")
                    .arg(request.fromSeconds)
                    .arg(static_cast<double>(info.totalSamples) / info.format.sampleRateHz);
        return false;
    }
    // An explicit count is only checked for being selectable here. If the file ends before it, the
    // window delivers fewer samples, and the count check below fails.
    const int32_t count =
        request.count > 0 ? request.count : largestCountThatFits(info.totalSamples - first);
    if (!IsSelectableDataCount(count)) {
        error = QStringLiteral("the file holds %1 samples from the start: fewer than the 1024 a "
                               "data set needs")
                    .arg(info.totalSamples - first);
        return false;
    }
    const auto source =
        OpenInputFile(path, InputWindow{first, count}, request.fullScaleVolts, reason);
    WindowCopy copy(state.loadScratch());
    // Every failure up to here returns before the state is changed.
    if (!source || !source->deliver(copy, reason) || copy.count != count) {
        error = QString::fromStdString(reason);
        return false;
    }

    TMeasureData& set = target == LoadTarget::Measurement ? state.data : state.ref;
    std::copy_n(state.loadScratch().codes, count, set.codes);
    std::copy_n(state.loadScratch().volts, count, set.volts);
    set.ad_dnum = count;
    set.voltMax = copy.maximum;
    set.voltMin = copy.minimum;
    // The mean is taken from the double sum. The step is rate over count, so 48000 Hz over 4096
    // samples gives about 11.72 Hz.
    set.voltMean = static_cast<float>(copy.sum / count);
    set.deltaF = static_cast<float>(info.format.sampleRateHz / count);
    set.voltsPerCode = info.format.voltsPerCode;
    // A foreign file was not taken on the unit: the unit settings stay as they are, and only
    // the frequency step carries the file's rate.
    AdUnitSettings unit =
        target == LoadTarget::Measurement ? state.adSettings : state.refAdSettings;
    // Only a file whose format carries a rate index (spsSel at or above 0) changes the unit
    // settings; otherwise the target's current settings are kept.
    if (info.format.spsSel >= 0) {
        unit.spsSel = info.format.spsSel;
        unit.sinc3 = info.format.sinc3;
        unit.ch_sel = info.format.channel;
    }
    set.spsSel = unit.spsSel;
    set.sinc3 = unit.sinc3;

    // A reference gets its settings and spectrum only; the saved flag, data count, file name and
    // RMS readouts belong to the measurement.
    if (target == LoadTarget::Reference) {
        state.refPresent = true;
        state.refAdSettings = unit;
        RunSpectrumAnalysis(fft, state.settings, state.scratch(), set);
        return true;
    }
    state.dataPresent = true;
    // The data counts as saved because it already lies in a file.
    state.dataSaved = true;
    state.adSettings = unit;
    if (info.format.spsSel >= 0)
        state.adSettingsEdit = unit;
    state.settings.DataCountMax = count;
    // Selects the item whose count equals the window's, so the data-count choice matches the
    // loaded set.
    for (int32_t item = 0; item < kDataCountItems; ++item) {
        if (DataCountForItem(item) == count)
            state.settings.DataCountSel = item;
    }
    // Saving the window writes a data file beside the recording, never into it.
    // A name the settings file cannot hold leaves the file in use as it was.
    const QFileInfo file(path);
    const QString besideRecording =
        file.dir().filePath(file.completeBaseName() + QStringLiteral(".DTA"));
    if (IsStorableDataFileName(besideRecording))
        state.autoSave.DataFileName = besideRecording;
    state.autoSave.StartDateTime = startText(info.metadata.startDateTime);
    RunSpectrumAnalysis(fft, state.settings, state.scratch(), set);
    // RMS is taken over the first half of the spectrum (ad_dnum / 2 bins) once the analysis has
    // run, so it must follow RunSpectrumAnalysis.
    state.rmsVolts = SpectrumRms(set.spectrum, set.ad_dnum / 2);
    state.codeStdDev = CodeDeviation(set, state.meanCode);
    return true;
}

} // namespace korvex
