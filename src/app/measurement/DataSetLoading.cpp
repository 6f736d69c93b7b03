// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/DataSetLoading.h"

#include "analysis/SpectrumAnalysis.h"
#include "analysis/SpectrumStats.h"
#include "app/measurement/DataSetOperations.h"
#include "core/MeasureState.h"
#include "files/FileIdentities.h"
#include "files/SettingsSections.h"
#include "files/TmyFile.h"

namespace korvex {

bool LoadDataSet(const QString& path, LoadTarget target, TMeasureState& state, const TmyFile& files,
                 const TmyFFT& fft, FileProblem* problem)
{
    AnalysisSettings settings = state.settings;
    AutoSaveSettings autoSave = state.autoSave;
    AdUnitSettings unit;
    TMeasureData& set = target == LoadTarget::Measurement ? state.data : state.ref;
    // Both data sets convert their codes again below: the voltage column is only checked.
    if (!files.LoadDataFile(path, QString::fromLatin1(kDataFileIdentity), set, settings, autoSave,
                            unit, state.loadScratch(), problem, SampleVolts::CheckedOnly))
        return false;

    set.spsSel = unit.spsSel;
    set.sinc3 = unit.sinc3;
    if (target == LoadTarget::Reference) {
        state.refPresent = true;
        state.refFileOfData = path;
        state.refAdSettings = unit;
        ConvertToVolts(set, state.refAdSettings);
        RunSpectrumAnalysisWithMean(fft, state.settings, state.scratch(), set, set.voltMean);
        return true;
    }

    // Loaded data is taken as it was stored: the clipping check of a measurement does not
    // apply.
    state.dataPresent = true;
    state.dataSaved = true;
    state.settings = settings;
    state.adSettings = unit;
    state.adSettingsEdit = unit;
    state.autoSave.fSaveDataFile = autoSave.fSaveDataFile;
    state.autoSave.StartDateTime = autoSave.StartDateTime;
    state.autoSave.StartDateTimeBytes = autoSave.StartDateTimeBytes;
    // The file's own record of its name keeps its bytes when it names this very file. A path
    // the settings file cannot hold (a line break, a character code page 932 lacks, a line
    // too long) does not become the file in use: it would be written split or changed and
    // come back as another file; the file in use stays as it was.
    if (IsStorableDataFileName(path)) {
        state.autoSave.DataFileName = path;
        state.autoSave.DataFileNameBytes = autoSave.DataFileNameBytes;
    }
    state.dataFileOfData = path;
    state.codeStdDev = ConvertToVoltsWithDeviation(set, state.adSettings, state.meanCode);
    // The conversion's mean of the volts is the analysis pass's mean: the same double sum in
    // sample order, divided by the same count.
    RunSpectrumAnalysisWithMean(fft, state.settings, state.scratch(), set, set.voltMean);
    state.rmsVolts = SpectrumRms(set.spectrum, set.ad_dnum / 2);
    return true;
}

} // namespace korvex
