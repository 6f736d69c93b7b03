#include "app/QtPrompt.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>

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

void QtPrompt::setUpPage(QPrinter& printer)
{
    QPageSetupDialog dialog(&printer);
    dialog.exec();
}

} // namespace korvex
