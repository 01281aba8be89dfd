/*
 * Turns the search keys into signals: Enter and F3 go forward, Shift+F3 goes back and Esc leaves.
 * Every other key goes to the line edit as usual.
 */
#include "SearchField.h"

#include <QKeyEvent>

namespace kovanor::widgets {

void SearchField::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit nextRequested();
        break;
    case Qt::Key_F3:
        if (shift)
            emit previousRequested();
        else
            emit nextRequested();
        break;
    case Qt::Key_Escape:
        emit leaveRequested();
        break;
    default:
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Handled keys are accepted, so they are not passed on to the parent widget.
    event->accept();
}

} // namespace kovanor::widgets
