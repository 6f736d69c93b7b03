// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

namespace korvex {

class StatusPanels;

// Composes every status text, chooses its panel and sizes the panel to it. Panel 0 describes
// the unit, panel 1 the state of the measurement or the last file operation, panel 2 the
// details.
class TmyStatus
{
public:
    TmyStatus(StatusPanels& panels, const QString& deviceName, int highestPanelIndex);

    void ShowUnitInfo(const QString& model, const QString& version, const QString& rateText);
    void ShowUnitNotFound();
    void ShowUnitCommandError();
    void ShowUnitNoResponse();
    void ShowMeasuring();
    void ShowMeasureFinished();
    void ShowMeasureStopped();
    void ShowDataFileLoaded();
    void ShowReferenceLoaded();
    void ShowInputLevelError();
    void ShowMeasureError();
    void ShowStartPending();
    // Panel 0: the default settings file was invalid and was kept under backupName before
    // the defaults replaced it.
    void ShowSettingsBackup(const QString& backupName);
    void ShowSampleReadout(int32_t count, int32_t code);
    void ShowStatisticsDigits(int32_t maxCode, int32_t minCode, float deviation);
    void ShowStatisticsVolts(float maxMicrovolts, float minMicrovolts, float deviationMicrovolts);
    void ClearDetails();
    // Empties panel 1 (its width stays): a run that ended without data no longer claims to be
    // measuring, while panel 2 says why it ended.
    void ClearMeasureState();

    // Replaces a panel's text and fits its width to the text; an index above the highest
    // panel changes nothing.
    void SetPanel(int index, const QString& text);

    // The statistics texts of panel 2.
    static QString StatisticsDigitsText(int32_t maxCode, int32_t minCode, float deviation);
    static QString StatisticsVoltsText(float maxMicrovolts, float minMicrovolts,
                                       float deviationMicrovolts);
    // A value in microvolts with the unit that suits its size.
    static QString MicrovoltsText(double microvolts);

private:
    StatusPanels& m_panels;
    QString m_deviceName;
    int m_highestPanelIndex;
};

} // namespace korvex
