#include "app/QtPrompt.h"

#include <QColorDialog>
#include <QFileDialog>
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

// A pattern that is only a wildcard ("*.DTA") is no name to start the dialog with.
QString startName(const QString& initialName)
{
    return initialName.startsWith(QLatin1Char('*')) ? QString() : initialName;
}

} // namespace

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

QString QtPrompt::openFileName(const QString& filter, const QString& initialName)
{
    return QFileDialog::getOpenFileName(nullptr, QString(), startName(initialName),
                                        QtFileFilter(filter));
}

QString QtPrompt::saveFileName(const QString& filter, const QString& initialName)
{
    // The callers ask their own overwrite question, with the program's wording.
    return QFileDialog::getSaveFileName(nullptr, QString(), startName(initialName),
                                        QtFileFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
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
