/*
 * Helpers for the shell's windows. One routes Enter to the focused push button of a window, or
 * else to its default button. The other lays out radio buttons in a grid inside one exclusive
 * button group, where each button's id is its item index, so the group's checked id is the
 * selected item.
 */
#include "shell/Widgets.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

namespace kovanor::shell {

void pressOnEnter(QWidget* window, QAbstractButton* defaultButton)
{
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    // isAncestorOf keeps a focused button of another window from being pressed. A disabled focused
    // button falls through to the default button.
    if (focused && focused->isEnabled() && window->isAncestorOf(focused)) {
        focused->click();
        return;
    }
    if (defaultButton && defaultButton->isEnabled())
        defaultButton->click();
}

RadioGroup::RadioGroup(
    const QString& objectName, const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent)
    , group_(new QButtonGroup(this))
{
    setObjectName(objectName);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setHorizontalSpacing(2);
    layout->setVerticalSpacing(0);
    // Rows are items divided by columns, rounded up, and items fill each column top to bottom. For
    // example, 5 items in 2 columns give 3 rows: items 0–2 go in column 0 and items 3–4 in column
    // 1.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(objectName + QStringLiteral("_item%1").arg(i));
        group_->addButton(b, i);
        layout->addWidget(b, i % rows, i / rows);
    }
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

int RadioGroup::itemIndex() const
{
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (auto* b = group_->button(index)) {
        b->setChecked(true);
    } else if (auto* checked = group_->checkedButton()) {
        // An exclusive group will not uncheck its checked button, so exclusivity is dropped for
        // that one step. An index with no button therefore clears the selection, and itemIndex()
        // then returns -1.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

} // namespace kovanor::shell
