#pragma once

#include "common/NumberText.h"

#include <QApplication>

#include <functional>

namespace kovanor::shell {

// Runs a command and shows any error it raises in the error box; the
// program goes on. Slots connected through guardedSlot() catch their errors
// here, before they would unwind through Qt's own frames; the application's
// notify() does the same for whatever else escapes an event handler.
void runGuarded(const std::function<void()>& command);

// A functor for QObject::connect that calls `slot` on `receiver` guarded.
template <typename Receiver>
auto guardedSlot(Receiver* receiver, void (Receiver::*slot)())
{
    return [receiver, slot] { runGuarded([&] { (receiver->*slot)(); }); };
}

// The decimal separator of the user's locale (QLocale::system(): on Linux
// the name in LC_ALL, LC_NUMERIC or LANG, with Qt's own locale data).
common::DecimalSeparator systemDecimalSeparator();

// The application object. The C library's number formatting stays in the
// "C" locale whatever the user's locale is: the program passes its decimal
// separator explicitly wherever it reads or writes a number. Any exception that escapes an event handler ends
// there and is shown in the error box; the program goes on.
class KovanorApplication : public QApplication {
    Q_OBJECT
public:
    KovanorApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kovanor::shell
