// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/Prompt.h"

#include <cstdio>

namespace korvex {
namespace {

// This is the prompt in use when none is installed. Messages go to standard error as "caption:
// text", each question is printed as a warning and then refused, and each file dialog returns an
// empty name, the same as a cancel.
class ConsolePrompt final : public Prompt
{
public:
    void message(const QString& caption, const QString& text, PromptIcon) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
    }
    bool askYesNo(const QString& caption, const QString& text) override
    {
        message(caption, text, PromptIcon::Warning);
        return false;
    }
    bool askOkCancel(const QString& caption, const QString& text, PromptIcon icon) override
    {
        message(caption, text, icon);
        return false;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

// One static instance, so activePrompt always has a prompt to return.
ConsolePrompt g_consolePrompt;
Prompt* g_installed = nullptr;

} // namespace

// The base versions act as a cancelled dialog: they answer false and leave the colour and the
// printer untouched.
bool Prompt::chooseColor(TColor&)
{
    return false;
}

bool Prompt::choosePrinter(QPrinter&)
{
    return false;
}

void Prompt::setUpPage(QPrinter&) {}

Prompt& activePrompt()
{
    return g_installed ? *g_installed : g_consolePrompt;
}

void installPrompt(Prompt* prompt)
{
    g_installed = prompt;
}

// Saves whatever was installed when the scope began, nullptr included. The destructor puts it
// back, replacing any prompt installed in between, so nested scopes unwind in reverse order.
PromptScope::PromptScope(Prompt& prompt) : m_previous(g_installed)
{
    g_installed = &prompt;
}

PromptScope::~PromptScope()
{
    g_installed = m_previous;
}

} // namespace korvex
