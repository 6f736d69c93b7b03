// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

namespace korvex {

// A framed column of radio buttons of which one, or none, is chosen, addressed by the
// chosen item's index. The frame has a fixed place; its buttons share its height evenly
// below the caption.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    RadioGroup(const QString& caption, const QStringList& items, const QRect& geometry,
               QWidget* parent);

    // The chosen item, or -1 when none is.
    int itemIndex() const;
    // Chooses an item (-1 or an index outside the items chooses none) without `clicked`.
    void setItemIndex(int index);
    QRadioButton* item(int index) const;

signals:
    // The user chose an item.
    void clicked();

private:
    QButtonGroup* m_group;
    std::vector<QRadioButton*> m_items;
};

} // namespace korvex
