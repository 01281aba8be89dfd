#pragma once

#include <QLineEdit>

namespace kovanor::widgets {

// A search field: Enter or F3 asks for the next match, Shift+F3 for the
// previous one, Esc to leave the field.
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void nextRequested();
    void previousRequested();
    void leaveRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kovanor::widgets
