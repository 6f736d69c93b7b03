// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace korvex {
namespace {

// Pixel layout inside the frame: buttons are inset kItemLeft from both sides and start
// kFirstItemTop down, leaving kBottomMargin free at the bottom.
constexpr int kItemLeft = 12;
constexpr int kFirstItemTop = 18; // below the caption
constexpr int kBottomMargin = 4;
constexpr int kItemHeight = 17;

} // namespace

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, const QRect& geometry,
                       QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    setGeometry(geometry);
    const int count = static_cast<int>(items.size());
    // Splits the height below the caption evenly; for example, height 100 with 3 items gives
    // (100-18-4)/3 = 26, so buttons sit at 18, 44 and 70. With no items the step is 0, which
    // avoids dividing by zero.
    const int step = count > 0 ? (geometry.height() - kFirstItemTop - kBottomMargin) / count : 0;
    for (const QString& text : items) {
        auto* button = new QRadioButton(text, this);
        // Taken before the push, so each button's group id equals its position in m_items, which
        // setItemIndex and item rely on.
        const int index = static_cast<int>(m_items.size());
        button->setGeometry(kItemLeft, kFirstItemTop + index * step,
                            geometry.width() - 2 * kItemLeft, kItemHeight);
        m_group->addButton(button, index);
        m_items.push_back(button);
    }
    // idClicked is not emitted by setChecked, so setItemIndex never raises clicked.
    connect(m_group, &QButtonGroup::idClicked, this, [this] { emit clicked(); });
}

int RadioGroup::itemIndex() const
{
    // QButtonGroup answers -1 when no button is checked.
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < static_cast<int>(m_items.size())) {
        m_items[static_cast<size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group never lets its last button go; clearing needs a moment without it.
    m_group->setExclusive(false);
    for (QRadioButton* button : m_items)
        button->setChecked(false);
    m_group->setExclusive(true);
}

QRadioButton* RadioGroup::item(int index) const
{
    return m_items.at(static_cast<size_t>(index));
}

} // namespace korvex
