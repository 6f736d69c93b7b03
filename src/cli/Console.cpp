// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Console.h"

#include "cli/CommandLine.h"
#include "files/FileStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvex {
namespace {

// At most one progress line per second, so a fast run does not flood the terminal.
constexpr qint64 kProgressIntervalMs = 1000;

// Why the first write to standard output failed (an errno), 0 while none has.
int g_outputError = 0;
// Standard output was closed when the tool started: what is written to it is lost.
bool g_outputClosed = false;

// Only the first failure is kept; later ones do not overwrite it. EIO stands in when a failed
// write left errno at 0.
void noteOutputResult(bool written)
{
    if (!written && g_outputError == 0)
        g_outputError = errno != 0 ? errno : EIO;
}

} // namespace

void PrintOut(const QString& text)
{
    WriteOut(text.toUtf8());
}

void PrintError(const QString& text)
{
    std::fputs(qUtf8Printable(text), stderr);
}

void WriteOut(const QByteArray& bytes)
{
    const auto size = static_cast<size_t>(bytes.size());
    // Descriptor 1 may be /dev/null put there by GuardStandardStreams, and writes to it would
    // succeed. EBADF is recorded so that FinishStandardOutput reports the output as lost. Empty
    // writes are not counted.
    if (g_outputClosed && size > 0) {
        errno = EBADF;
        noteOutputResult(false);
        return;
    }
    // errno is cleared so that a short fwrite which sets no errno records EIO rather than a stale
    // value from an earlier call.
    errno = 0;
    noteOutputResult(std::fwrite(bytes.constData(), 1, size, stdout) == size);
}

bool WriteOutputFile(const QString& path, const QByteArray& bytes)
{
    if (IsStandardStream(path)) {
        WriteOut(bytes);
        // A write to standard output always answers true here. Its failure is only reported later,
        // by FinishStandardOutput.
        return true;
    }
    return WriteFileAtomically(path, bytes);
}

void GuardStandardStreams()
{
    for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // F_GETFD fails only on a descriptor that is not open, so open ones are left untouched.
        if (::fcntl(descriptor, F_GETFD) != -1)
            continue;
        // Descriptors are filled from 0 up, so open hands back the lowest free descriptor, which
        // is normally this one. dup2 covers any other result.
        const int placeholder =
            ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (placeholder >= 0 && placeholder != descriptor) {
            ::dup2(placeholder, descriptor);
            ::close(placeholder);
        }
        // Set even when /dev/null could not be opened, so output is still counted as lost.
        if (descriptor == STDOUT_FILENO)
            g_outputClosed = true;
    }
}

bool FinishStandardOutput()
{
    errno = 0;
    // Flushing pushes out buffered bytes whose write has not yet been tried. ferror also catches
    // an error flag that an earlier write left on the stream.
    noteOutputResult(std::fflush(stdout) == 0);
    if (g_outputError == 0 && !std::ferror(stdout))
        return true;
    PrintError(
        QStringLiteral("korvex-cli: cannot write standard output: %1\n")
            .arg(QString::fromLocal8Bit(std::strerror(g_outputError ? g_outputError : EIO))));
    return false;
}

void CliPrompt::message(const QString& caption, const QString& text, PromptIcon)
{
    PrintError(caption + QStringLiteral(": ") + text + QLatin1Char('\n'));
}

bool CliPrompt::askYesNo(const QString&, const QString&)
{
    // Every question is answered yes, so a confirmation never stops a run.
    return true;
}

bool CliPrompt::askOkCancel(const QString& caption, const QString& text, PromptIcon icon)
{
    message(caption, text, icon);
    // The message is shown, then Cancel is answered, so an OK/Cancel question always ends as
    // cancelled.
    return false;
}

QString CliPrompt::openFileName(const QString&, const QString&, const QString&)
{
    // There are no file dialogs, so the name is always empty.
    return {};
}

QString CliPrompt::saveFileName(const QString&, const QString&, const QString&)
{
    return {};
}

int ConsolePanels::textWidth(const QString& text) const
{
    // With no pixels to measure, the width is the count of UTF-16 code units.
    return static_cast<int>(text.size());
}

void ConsolePanels::setPanelText(int index, const QString& text)
{
    // Indexes outside 0 to 2 are ignored, and text() answers empty for them.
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
    // Nothing is drawn unless standard error is a terminal. The timer restarted by showStarted and
    // by each line spaces the lines at least a second apart.
    if (!::isatty(STDERR_FILENO) || m_lastShown.elapsed() < kProgressIntervalMs)
        return;
    m_lastShown.start();
    // "\r" returns to the start of the line, so each count overwrites the last. The line stays
    // open until finishProgress.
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
    // The newline is written only when a progress line is open, so a run without progress adds no
    // blank line.
    if (m_lineOpen)
        std::fputc('\n', stderr);
    m_lineOpen = false;
}

} // namespace korvex
