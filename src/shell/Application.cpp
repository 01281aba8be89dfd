#include "shell/Application.h"

#include "shell/Prompts.h"

#include <QFont>

#include <clocale>
#include <exception>

namespace kovanor::shell {

KovanorApplication::KovanorApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // QApplication sets the C library's locale from the environment on
    // Unix; the core formats and reads number texts with the separator it
    // is given, so printf and strtod must stay in the "C" locale (Qt's own
    // advice). Under bg_BG a decimal comma would otherwise creep in.
    std::setlocale(LC_NUMERIC, "C");
    setApplicationName(QStringLiteral("Kovanor"));
    setApplicationDisplayName(QStringLiteral("Kovanor"));
    QFont f(QStringLiteral("Tahoma"), 8);
    f.setStyleHint(QFont::SansSerif);
    setFont(f);
}

void runGuarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        showErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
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
