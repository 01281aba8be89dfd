#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace kovanor::shell {

// A group box of radio buttons with an item index, as the program's radio
// groups are used: itemIndex() is -1 while nothing is selected.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& objectName, const QString& caption, const QStringList& items, int columns,
        QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index); // selects without emitting clicked
    int count() const { return static_cast<int>(group_->buttons().size()); }
    QAbstractButton* button(int index) const { return group_->button(index); }

signals:
    // A click on an item by the user (or a test).
    void clicked(int index);

private:
    QButtonGroup* group_;
};

// Enter in a window with a default button: a push button of `window` that
// has the focus is pressed itself; otherwise `defaultButton` is. A control
// that takes Enter for its own use (an editor, a drop-down list) never lets
// it reach the window.
void pressOnEnter(QWidget* window, QAbstractButton* defaultButton);

} // namespace kovanor::shell
