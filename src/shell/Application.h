#pragma once

#include <QApplication>

#include <functional>

namespace kovanor::shell {

// Runs a command and shows any error it raises in the error box; the
// program goes on. Slots connected through guardedSlot() catch their errors
// here, before they would unwind through Qt's own frames; the application's
// notify() does the same for whatever else escapes an event handler.
void runGuarded(const std::function<void()>& command);
// How many guarded commands have ended in an error so far.
int failedCommands();

// A functor for QObject::connect that calls `slot` on `receiver` guarded.
template <typename Receiver>
auto guardedSlot(Receiver* receiver, void (Receiver::*slot)())
{
    return [receiver, slot] { runGuarded([&] { (receiver->*slot)(); }); };
}

// The application object. Any exception that escapes an event handler ends
// there and is shown in the error box; the program goes on.
class KovanorApplication : public QApplication {
    Q_OBJECT
public:
    KovanorApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kovanor::shell
