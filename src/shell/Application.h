#pragma once

#include <QApplication>

namespace kovanor::shell {

// The application object. Any exception that escapes an event handler ends
// there and is shown in the error box; the program goes on.
class KovanorApplication : public QApplication {
    Q_OBJECT
public:
    KovanorApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kovanor::shell
