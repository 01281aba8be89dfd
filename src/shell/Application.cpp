/*
 * Sets the application's name and its default font, and routes every event through runGuarded,
 * which counts the failed commands and shows each error in the error box rather than letting it
 * end the program.
 */
#include "shell/Application.h"

#include "shell/Prompts.h"

#include <QFont>

#include <exception>

namespace kovanor::shell {

KovanorApplication::KovanorApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kovanor"));
    setApplicationDisplayName(QStringLiteral("Kovanor"));
    QFont f(QStringLiteral("Tahoma"), 8);
    f.setStyleHint(QFont::SansSerif);
    setFont(f);
}

namespace {
int g_failedCommands = 0;
}

int failedCommands()
{
    return g_failedCommands;
}

void runGuarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        ++g_failedCommands;
        showErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        ++g_failedCommands;
        // An exception of no std type has no message, so the box gets an empty text.
        showErrorBox(QString());
    }
}

bool KovanorApplication::notify(QObject* receiver, QEvent* event)
{
    bool result = false;
    runGuarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}

}  // namespace kovanor::shell
