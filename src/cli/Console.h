// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/measurement/MeasurementView.h"
#include "messages/Prompt.h"
#include "messages/StatusPanels.h"

#include <QElapsedTimer>
#include <QString>

#include <array>

namespace korvex {

// Messages on standard error. The files a command names on its command line may be replaced
// without a question: naming them is the user's consent.
class CliPrompt final : public Prompt
{
public:
    void message(const QString& caption, const QString& text, PromptIcon icon) override;
    bool askYesNo(const QString& caption, const QString& text) override;
    bool askOkCancel(const QString& caption, const QString& text, PromptIcon icon) override;
    QString openFileName(const QString& filter, const QString& initialName,
                         const QString& caption = QString()) override;
    QString saveFileName(const QString& filter, const QString& initialName,
                         const QString& caption = QString()) override;
};

// The status panels of a headless run: the texts are kept so the tool can report them.
class ConsolePanels final : public StatusPanels
{
public:
    int textWidth(const QString& text) const override;
    void setPanelText(int index, const QString& text) override;
    void setPanelWidth(int index, int width) override;

    QString text(int index) const;

private:
    std::array<QString, 3> m_texts;
};

// A measurement on the terminal: progress on standard error when it is a terminal, nothing
// to draw.
class ConsoleView final : public MeasurementView
{
public:
    void showRunningLook() override {}
    void showIdleLook() override {}
    void showEmptyResults() override {}
    void showStarted() override;
    void showProgress(int32_t received, int32_t total) override;
    void showInputClipped() override;
    void redraw() override {}
    void showPeakReadout() override {}
    void showRmsReadout() override {}
    void showTitle() override {}

    // Ends the progress line, if one was written.
    void finishProgress();

private:
    QElapsedTimer m_lastShown;
    bool m_lineOpen = false;
};

void PrintOut(const QString& text);
void PrintError(const QString& text);
// Bytes as they are (a file's code page 932 text) on standard output.
void WriteOut(const QByteArray& bytes);

// Writes a command's output file, such as a table a switch names: standard output for "-"
// (IsStandardStream), otherwise the named file, replaced whole or left as it was. False when
// the file could not be written; a failed standard output shows in FinishStandardOutput.
bool WriteOutputFile(const QString& path, const QByteArray& bytes);

// Keeps descriptors 0, 1 and 2 taken (by /dev/null when the tool was started with one of them
// closed), so that no file the tool opens becomes its standard output by accident; output to a
// closed standard output still counts as lost. Called first thing.
void GuardStandardStreams();

// Flushes standard output and tells whether everything written to it arrived: a full disk,
// a closed descriptor or a broken pipe make the run a failure, with a message on standard
// error.
bool FinishStandardOutput();

} // namespace korvex
