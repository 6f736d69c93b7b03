// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TFormVersion.h"

#include "app/WindowPlacement.h"
#include "core/ProgramVersion.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace korvex {
namespace {

// Where one painted line starts and how it is set: top-left corner in client pixels of the fixed
// 192 by 93 box, pixel height of the font and whether it is bold.
struct PaintedLine
{
    QPoint topLeft;
    int pixelHeight;
    bool bold;
};

// The three lines stack down the box without overlapping: the title covers y 15 to 31, the company
// line starts at 40 and the web line at 65, so its 12 pixels end at 77, inside the height of 93.
constexpr PaintedLine kTitleLine{{60, 15}, 16, true};
constexpr PaintedLine kCompanyLine{{40, 40}, 15, false};
constexpr PaintedLine kWebLine{{20, 65}, 12, false};

// Draws a line of text with its top-left corner at the given point, on the painter's
// background.
void drawLine(QPainter& painter, const QFont& base, const PaintedLine& line, const QString& text)
{
    // A copy of the dialog's font is changed, so the size and weight of one line never carry over
    // to the next.
    QFont font = base;
    font.setPixelSize(line.pixelHeight);
    font.setBold(line.bold);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // The rectangle is exactly the text's single-line size, so the opaque background set in
    // FormPaint fills only behind the text, not the whole box.
    painter.drawText(QRect(line.topLeft, metrics.size(Qt::TextSingleLine, text)),
                     Qt::AlignLeft | Qt::AlignTop, text);
}

} // namespace

// The hints give a title bar but none of the default title-bar buttons, so a click on the box is
// the way it is meant to close.
TFormVersion::TFormVersion(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(true);
    // The fixed size matches the coordinates of the painted lines, which are absolute and do not
    // follow a layout.
    setFixedSize(kClientWidth, kClientHeight);
    // The box is filled with the button colour, and the lines are then painted over it on the menu
    // colour.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setWindowTitle(ProductName() + QStringLiteral("について"));
}

QString TFormVersion::ProductName()
{
    return QString::fromLatin1(kProductName);
}

QString TFormVersion::Version()
{
    return ProductVersion();
}

QString TFormVersion::CompanyLine()
{
    return QStringLiteral("Korvex 開発チーム");
}

QString TFormVersion::WebLine()
{
    return QStringLiteral("説明書: ソースの README.md");
}

void TFormVersion::showEvent(QShowEvent* event)
{
    // Centred over the main window, and on the screen however near its edge that stands.
    if (const QWidget* owner = parentWidget()) {
        // Puts the box's centre on the owner frame's centre; e.g. an owner centred at (500, 400)
        // and the box's rect centre (95, 46) give a top-left corner of (405, 354).
        const QRect centred(owner->frameGeometry().center() - rect().center(), size());
        const QScreen* screen = owner->screen();
        // Without a screen for the owner, the centred place is used unchecked.
        move(screen ? KeepInside(centred, screen->availableGeometry()).topLeft()
                    : centred.topLeft());
    }
    QDialog::showEvent(event);
}

void TFormVersion::paintEvent(QPaintEvent*)
{
    FormPaint();
}

void TFormVersion::FormPaint()
{
    QPainter painter(this);
    // The texts stand on the menu colour, in black.
    painter.setBackgroundMode(Qt::OpaqueMode);
    // The window colour of the palette Qt uses for QMenu widgets.
    painter.setBackground(QApplication::palette("QMenu").color(QPalette::Window));
    painter.setPen(Qt::black);
    drawLine(painter, font(), kCompanyLine, CompanyLine());
    drawLine(painter, font(), kWebLine, WebLine());
    drawLine(painter, font(), kTitleLine, ProductName() + QLatin1Char(' ') + Version());
}

void TFormVersion::mousePressEvent(QMouseEvent*)
{
    FormClick();
}

void TFormVersion::FormClick()
{
    // Any mouse button closes the modal dialog with the Accepted result.
    accept();
}

} // namespace korvex
