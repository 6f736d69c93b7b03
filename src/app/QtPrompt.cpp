// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtPrompt.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>

#include <cstdio>

namespace korvex {
namespace {

QMessageBox::Icon boxIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ask(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

QString FileDialogStart(const QString& initialName, const QString& lastFolder)
{
    // A pattern that is only a wildcard ("*.DTA") is no name to start the dialog with.
    const QString name = initialName.startsWith(QLatin1Char('*')) ? QString() : initialName;
    if (name.contains(QDir::separator()) || lastFolder.isEmpty())
        return name;
    return name.isEmpty() ? lastFolder : QDir(lastFolder).filePath(name);
}

QString QtFileFilter(const QString& filter)
{
    const int bar = filter.indexOf(QLatin1Char('|'));
    return bar < 0 ? filter : filter.left(bar);
}

void QtPrompt::message(const QString& caption, const QString& text, PromptIcon icon)
{
    ask(caption, text, boxIcon(icon), QMessageBox::Ok);
}

bool QtPrompt::askYesNo(const QString& caption, const QString& text)
{
    return ask(caption, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool QtPrompt::askOkCancel(const QString& caption, const QString& text, PromptIcon icon)
{
    return ask(caption, text, boxIcon(icon), QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

QString QtPrompt::openFileName(const QString& filter, const QString& initialName,
                               const QString& caption)
{
    return remember(QFileDialog::getOpenFileName(
        nullptr, caption, FileDialogStart(initialName, m_lastFolder), QtFileFilter(filter)));
}

QString QtPrompt::saveFileName(const QString& filter, const QString& initialName,
                               const QString& caption)
{
    // The callers ask their own overwrite question, with the program's wording.
    return remember(QFileDialog::getSaveFileName(
        nullptr, caption, FileDialogStart(initialName, m_lastFolder), QtFileFilter(filter), nullptr,
        QFileDialog::DontConfirmOverwrite));
}

QString QtPrompt::remember(const QString& chosen)
{
    if (!chosen.isEmpty())
        m_lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

bool QtPrompt::chooseColor(TColor& color)
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(ColorToRgb(color)));
    if (!chosen.isValid())
        return false;
    color = ColorFromRgb(chosen.rgb());
    return true;
}

bool QtPrompt::choosePrinter(QPrinter& printer)
{
    // With no printer installed the dialog offers printing to a PDF file.
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

namespace {

// Qt's page set-up dialog warns "Cannot be used on non-native printers" for the PDF printer
// Qt gives when no printer is installed, although it sets up that printer's page as any
// other, and its page preview scales the application font's point size, which the window's
// pixel-sized design font does not have ("Point size <= 0"). Neither says anything to the
// user, so these two are kept out of the log while the dialog lives; every other message
// passes.
class PageSetUpMessages
{
public:
    PageSetUpMessages() { s_previous = qInstallMessageHandler(&filter); }
    ~PageSetUpMessages() { qInstallMessageHandler(s_previous); }
    PageSetUpMessages(const PageSetUpMessages&) = delete;
    PageSetUpMessages& operator=(const PageSetUpMessages&) = delete;

private:
    static void filter(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (text.startsWith(QLatin1String("QPageSetupDialog: Cannot be used on non-native")) ||
            text.startsWith(QLatin1String("QFont::setPointSizeF: Point size <= 0")))
            return;
        if (s_previous)
            s_previous(type, context, text);
        else
            std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
    }

    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

void QtPrompt::setUpPage(QPrinter& printer)
{
    const PageSetUpMessages quiet;
    QPageSetupDialog dialog(&printer);
    dialog.exec();
}

} // namespace korvex
