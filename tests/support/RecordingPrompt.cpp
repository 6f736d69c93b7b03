// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RecordingPrompt.h"

namespace korvex::test {

// Installs itself for its lifetime.
RecordingPrompt::RecordingPrompt() : m_scope(*this) {}

RecordingPrompt::~RecordingPrompt() = default;

// A message box takes no scripted answer; it is only recorded.
void RecordingPrompt::message(const QString& caption, const QString& text, PromptIcon icon)
{
    record({QStringLiteral("message"), caption, text, icon, QString()});
}

bool RecordingPrompt::askYesNo(const QString& caption, const QString& text)
{
    // This question has no icon parameter, so Information is recorded. The answer is the next
    // scripted bool, or false once the script is used up.
    record({QStringLiteral("yesno"), caption, text, PromptIcon::Information, QString()});
    return nextAnswer();
}

bool RecordingPrompt::askOkCancel(const QString& caption, const QString& text, PromptIcon icon)
{
    record({QStringLiteral("okcancel"), caption, text, icon, QString()});
    return nextAnswer();
}

QString RecordingPrompt::openFileName(const QString& filter, const QString& initialName,
                                      const QString& caption)
{
    // For file dialogs the filter goes into the caption field and the initial name into text. The
    // dialog's own caption goes into dialogTitle.
    record({QStringLiteral("open"), filter, initialName, PromptIcon::Information, caption});
    return nextFileName();
}

QString RecordingPrompt::saveFileName(const QString& filter, const QString& initialName,
                                      const QString& caption)
{
    record({QStringLiteral("save"), filter, initialName, PromptIcon::Information, caption});
    return nextFileName();
}

bool RecordingPrompt::chooseColor(TColor& color)
{
    // The starting colour is recorded as eight zero-padded hex digits, so 255 is recorded as
    // "0x000000ff".
    record({QStringLiteral("colour"), QString(),
            QStringLiteral("0x%1").arg(static_cast<uint32_t>(color), 8, 16, QLatin1Char('0')),
            PromptIcon::Information, QString()});
    // An empty script counts as a cancel and leaves color unchanged.
    if (m_colors.empty())
        return false;
    color = m_colors.front();
    m_colors.pop_front();
    return true;
}

bool RecordingPrompt::choosePrinter(QPrinter& printer)
{
    record({QStringLiteral("print"), QString(), QString(), PromptIcon::Information, QString()});
    return applyPrinterChoice(printer);
}

void RecordingPrompt::setUpPage(QPrinter& printer)
{
    record({QStringLiteral("pagesetup"), QString(), QString(), PromptIcon::Information, QString()});
    // The page set-up result is dropped because this method returns nothing, but it still consumes
    // one scripted choice.
    applyPrinterChoice(printer);
}

bool RecordingPrompt::applyPrinterChoice(QPrinter& printer)
{
    if (m_printerChoices.empty())
        return false;
    // The choice is taken out and popped before it is called. A choice that shows further dialogs
    // therefore finds the queue already advanced.
    const PrinterChoice choose = std::move(m_printerChoices.front());
    m_printerChoices.pop_front();
    choose(printer);
    return true;
}

void RecordingPrompt::record(Shown shown)
{
    m_shown.push_back(std::move(shown));
    // The callback runs after the entry is appended, so shown() already includes this dialog.
    if (onShown)
        onShown();
}

QStringList RecordingPrompt::texts() const
{
    QStringList texts;
    // For file dialogs this collects initial names, and for colour dialogs the hex text.
    for (const Shown& shown : m_shown)
        texts << shown.text;
    return texts;
}

bool RecordingPrompt::nextAnswer()
{
    if (m_answers.empty())
        return false;
    const bool answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QString RecordingPrompt::nextFileName()
{
    if (m_fileNames.empty())
        return {};
    QString name = m_fileNames.front();
    m_fileNames.pop_front();
    return name;
}

} // namespace korvex::test
