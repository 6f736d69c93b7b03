#include "cli/Console.h"

#include <cstdio>
#include <unistd.h>

namespace korvex {
namespace {

constexpr qint64 kProgressIntervalMs = 1000;

} // namespace

void PrintOut(const QString& text)
{
    std::fputs(qUtf8Printable(text), stdout);
}

void PrintError(const QString& text)
{
    std::fputs(qUtf8Printable(text), stderr);
}

void CliPrompt::message(const QString& caption, const QString& text, PromptIcon)
{
    PrintError(caption + QStringLiteral(": ") + text + QLatin1Char('\n'));
}

bool CliPrompt::askYesNo(const QString&, const QString&)
{
    return true;
}

bool CliPrompt::askOkCancel(const QString& caption, const QString& text, PromptIcon icon)
{
    message(caption, text, icon);
    return false;
}

QString CliPrompt::openFileName(const QString&, const QString&, const QString&)
{
    return {};
}

QString CliPrompt::saveFileName(const QString&, const QString&, const QString&)
{
    return {};
}

int ConsolePanels::textWidth(const QString& text) const
{
    return static_cast<int>(text.size());
}

void ConsolePanels::setPanelText(int index, const QString& text)
{
    if (index >= 0 && index < static_cast<int>(m_texts.size()))
        m_texts[static_cast<size_t>(index)] = text;
}

void ConsolePanels::setPanelWidth(int, int) {}

QString ConsolePanels::text(int index) const
{
    return index >= 0 && index < static_cast<int>(m_texts.size())
               ? m_texts[static_cast<size_t>(index)]
               : QString();
}

void ConsoleView::showStarted()
{
    m_lastShown.start();
}

void ConsoleView::showProgress(int32_t received, int32_t total)
{
    if (!::isatty(STDERR_FILENO) || m_lastShown.elapsed() < kProgressIntervalMs)
        return;
    m_lastShown.start();
    std::fprintf(stderr, "\r%d / %d", received, total);
    m_lineOpen = true;
}

void ConsoleView::showInputClipped()
{
    // For the person watching the progress: the run ends with the level warning anyway, and a
    // slow one can be stopped now.
    if (!::isatty(STDERR_FILENO))
        return;
    finishProgress();
    PrintError(QStringLiteral("korvex-cli: the input clips; Ctrl-C stops the measurement\n"));
}

void ConsoleView::finishProgress()
{
    if (m_lineOpen)
        std::fputc('\n', stderr);
    m_lineOpen = false;
}

} // namespace korvex
