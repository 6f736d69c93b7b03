#pragma once

#include "messages/Prompt.h"

namespace korvex {

// The prompt of the desktop program: every question as Qt's own box or dialog.
class QtPrompt final : public Prompt
{
public:
    void message(const QString& caption, const QString& text, PromptIcon icon) override;
    bool askYesNo(const QString& caption, const QString& text) override;
    bool askOkCancel(const QString& caption, const QString& text, PromptIcon icon) override;
    QString openFileName(const QString& filter, const QString& initialName) override;
    QString saveFileName(const QString& filter, const QString& initialName) override;
    bool chooseColor(TColor& color) override;
    bool choosePrinter(QPrinter& printer) override;
    void setUpPage(QPrinter& printer) override;
};

// "データファイル (*.DTA)|*.DTA" as Qt writes a file dialog filter: "データファイル (*.DTA)".
QString QtFileFilter(const QString& filter);

} // namespace korvex
