// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace korvex {

// The catalogue of every error and warning box the main window shows. Each call shows one
// modal box with the catalogue's caption and an OK button through the prompt seam.
class TmyMessage
{
public:
    // The caption holds at most 11 characters; a longer one is cut.
    TmyMessage(const QString& deviceName, const QString& caption);

    const QString& caption() const { return m_caption; }

    void ShowFatalMemoryError(const QString& objectName) const;
    void ShowCommandSendError() const;
    void ShowDeviceNotFound() const;
    void ShowDeviceNoResponse() const;
    void ShowSettingsSaveError() const;
    void ShowDataSaveError() const;
    // The same, naming the file and why it could not be written, each on a line of its own.
    void ShowDataSaveError(const QString& path, const QString& reason) const;
    void ShowDataFileInvalid() const;
    void ShowFftSaveError() const;
    void ShowFftSaveError(const QString& path, const QString& reason) const;
    void ShowSettingsFileInvalid() const;
    void ShowNoData() const;
    void ShowInputLevelWarning() const;
    // The report could not be printed, or its PDF file not written.
    void ShowPrintError() const;

private:
    static QString withFileAndReason(const QString& text, const QString& path,
                                     const QString& reason);
    void showError(const QString& text) const;
    void showWarning(const QString& text) const;

    QString m_deviceName;
    QString m_caption;
};

} // namespace korvex
