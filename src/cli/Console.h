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

} // namespace korvex
