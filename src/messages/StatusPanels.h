// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace korvex {

// The three text panels of the status bar, as the status texts see them: the main window's
// status bar on screen, the terminal in the command-line tool.
class StatusPanels
{
public:
    virtual ~StatusPanels() = default;

    // Width in pixels of a text in the panels' font.
    virtual int textWidth(const QString& text) const = 0;
    virtual void setPanelText(int index, const QString& text) = 0;
    virtual void setPanelWidth(int index, int width) = 0;
    // A new text with the width of its panel; the status bar refreshes its tooltip once.
    virtual void setPanel(int index, const QString& text, int width)
    {
        setPanelText(index, text);
        setPanelWidth(index, width);
    }
};

// Width of a panel that shows a text of the given width: 110 up to 100 pixels, else 10 more.
int PanelWidthForText(int textWidth);

} // namespace korvex
