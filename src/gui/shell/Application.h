#pragma once

#include "common/NumberText.h"

#include <QApplication>

#include <functional>
#include <type_traits>

namespace kovanor::common {
class ConversionError;
}

namespace kovanor::shell {

// A window that shows the user where a conversion error came from: it makes
// the failing cell or field current and visible, and returns a line (in
// Bulgarian) that names it, or an empty text when it cannot tell.
class ErrorLocator {
public:
    virtual ~ErrorLocator() = default;
    virtual QString pointAt(const common::ConversionError& error) = 0;
};

// Runs a command and shows any error it raises in the error box; the
// program goes on. Slots connected through guardedSlot() catch their errors
// here, before they would unwind through Qt's own frames; the application's
// notify() does the same for whatever else escapes an event handler. A
// conversion error is shown with its text unchanged; `locator`, when given,
// first points at the cell or field, and when the text is empty (the message
// names nothing) its line goes under the message.
void runGuarded(const std::function<void()>& command, ErrorLocator* locator = nullptr);
// How many guarded commands have ended in an error so far.
int failedCommands();

// A functor for QObject::connect that calls `slot` on `receiver` guarded.
template <typename Receiver> auto guardedSlot(Receiver* receiver, void (Receiver::*slot)())
{
    if constexpr (std::is_base_of_v<ErrorLocator, Receiver>)
        return [receiver, slot] { runGuarded([&] { (receiver->*slot)(); }, receiver); };
    else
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

} // namespace kovanor::shell
