// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "messages/Prompt.h"

namespace korvex {

// The prompt of the desktop program: every question as Qt's own box or dialog. The file
// dialogs remember the folder last used in them for the rest of the run.
class QtPrompt final : public Prompt
{
public:
    void message(const QString& caption, const QString& text, PromptIcon icon) override;
    bool askYesNo(const QString& caption, const QString& text) override;
    bool askOkCancel(const QString& caption, const QString& text, PromptIcon icon) override;
    QString openFileName(const QString& filter, const QString& initialName,
                         const QString& caption = QString()) override;
    QString saveFileName(const QString& filter, const QString& initialName,
                         const QString& caption = QString()) override;
    bool chooseColor(TColor& color) override;
    bool choosePrinter(QPrinter& printer) override;
    void setUpPage(QPrinter& printer) override;

private:
    QString remember(const QString& chosen);

    QString m_lastFolder;
};

// "データファイル (*.DTA)|*.DTA" as Qt writes a file dialog filter: "データファイル (*.DTA)".
QString QtFileFilter(const QString& filter);

// Where a file dialog opens: a full path offered by the command (the data file in use) as it
// is; a pattern ("*.DTA") in the folder last used, and a bare name in that folder. Without a
// folder used yet, Qt's own start.
QString FileDialogStart(const QString& initialName, const QString& lastFolder);

} // namespace korvex
