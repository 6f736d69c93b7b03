// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "messages/Prompt.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace korvex::test {

// A prompt for tests: records every box and question and answers from a script.
class RecordingPrompt final : public Prompt
{
public:
    struct Shown
    {
        QString kind; // "message", "yesno", "okcancel", "open", "save", "colour", "print",
                      // "pagesetup"
        QString caption; // for a file dialog: its filter
        QString text;    // for a file dialog: the name it starts with
        PromptIcon icon = PromptIcon::Information;
        QString dialogTitle; // a file dialog's own caption
    };

    RecordingPrompt();
    ~RecordingPrompt() override;

    void message(const QString& caption, const QString& text, PromptIcon icon) override;
    bool askYesNo(const QString& caption, const QString& text) override;
    bool askOkCancel(const QString& caption, const QString& text, PromptIcon icon) override;
    QString openFileName(const QString& filter, const QString& initialName,
                         const QString& caption = QString()) override;
    QString saveFileName(const QString& filter, const QString& initialName,
                         const QString& caption = QString()) override;
    // Recorded with the colour the dialog opens on as its text, "0x00BBGGRR".
    bool chooseColor(TColor& color) override;
    bool choosePrinter(QPrinter& printer) override;
    void setUpPage(QPrinter& printer) override;

    // Answers for the next questions, in order; unanswered questions get No / Cancel.
    void answerYes(bool yes) { m_answers.push_back(yes); }
    // File names for the next file dialogs, in order; none means cancelled.
    void answerFileName(const QString& name) { m_fileNames.push_back(name); }
    // Colours for the next colour dialogs, in order; none means cancelled.
    void answerColor(TColor color) { m_colors.push_back(color); }
    // Choices for the next print (or page set-up) dialogs, in order, each made on the
    // dialog's printer; a print dialog without one is cancelled.
    using PrinterChoice = std::function<void(QPrinter&)>;
    void answerPrinter(PrinterChoice choose) { m_printerChoices.push_back(std::move(choose)); }

    const std::vector<Shown>& shown() const { return m_shown; }
    // Called whenever a box or question is shown, to look at the program at that moment.
    std::function<void()> onShown;
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    void record(Shown shown);
    bool nextAnswer();
    QString nextFileName();
    bool applyPrinterChoice(QPrinter& printer);

    std::vector<Shown> m_shown;
    std::deque<bool> m_answers;
    std::deque<QString> m_fileNames;
    std::deque<TColor> m_colors;
    std::deque<PrinterChoice> m_printerChoices;
    PromptScope m_scope;
};

} // namespace korvex::test
