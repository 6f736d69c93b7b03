// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TColor.h"

#include <QString>

class QPrinter;

namespace korvex {

// The caption of the program's message boxes and questions, and its name.
inline QString ProgramCaption()
{
    return QStringLiteral("Korvex");
}

enum class PromptIcon
{
    Error,
    Warning,
    Information,
};

// Every modal interaction of the program (message boxes, questions, file dialogs) goes
// through the installed prompt, so that the windows run headless under test and the
// command-line tool can report on the terminal.
class Prompt
{
public:
    virtual ~Prompt() = default;

    // A message box with one OK button.
    virtual void message(const QString& caption, const QString& text, PromptIcon icon) = 0;
    // A confirmation with Yes and No; true for Yes.
    virtual bool askYesNo(const QString& caption, const QString& text) = 0;
    // A confirmation with OK and Cancel; true for OK.
    virtual bool askOkCancel(const QString& caption, const QString& text, PromptIcon icon) = 0;
    // A file to open or to save, filter in the "description|pattern" form; an empty text
    // when the user cancels. `caption` is the dialog's title, saying what the file is for.
    virtual QString openFileName(const QString& filter, const QString& initialName,
                                 const QString& caption = QString()) = 0;
    virtual QString saveFileName(const QString& filter, const QString& initialName,
                                 const QString& caption = QString()) = 0;
    // A colour from the colour dialog, which opens on `color`; on OK the choice is written
    // there and the answer is true. Cancel leaves `color` as it was. A prompt without a
    // screen cancels.
    virtual bool chooseColor(TColor& color);
    // The print dialog for `printer`: true when the user confirms, the printer then set up
    // as chosen. Without a person to ask nothing is printed.
    virtual bool choosePrinter(QPrinter& printer);
    // The page set-up dialog: paper and orientation of `printer` for the next print.
    virtual void setUpPage(QPrinter& printer);
};

// The prompt in use. Without an installed one, messages go to standard error and every
// question is answered No (nothing is overwritten or discarded without a person's consent).
Prompt& activePrompt();

// Installs a prompt for the rest of the run (nullptr restores the console default). The
// caller keeps ownership.
void installPrompt(Prompt* prompt);

// Installs a prompt for the lifetime of the scope and restores the previous one.
class PromptScope
{
public:
    explicit PromptScope(Prompt& prompt);
    ~PromptScope();
    PromptScope(const PromptScope&) = delete;
    PromptScope& operator=(const PromptScope&) = delete;

private:
    Prompt* m_previous;
};

} // namespace korvex
