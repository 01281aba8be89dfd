#include "shell/Application.h"

#include "common/Errors.h"
#include "shell/Prompts.h"

#include <QFont>
#include <QLocale>

#include <clocale>
#include <exception>

namespace kovanor::shell {

KovanorApplication::KovanorApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // QApplication has set the C library's locale from the environment;
    // printf and strtod must not switch to a decimal comma behind our back.
    std::setlocale(LC_NUMERIC, "C");
    // The application's name, and no display name: Qt would append a display
    // name to every window's title ("Ребро — Kovanor"); the captions stand
    // alone.
    setApplicationName(QStringLiteral("Kovanor"));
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

common::DecimalSeparator systemDecimalSeparator()
{
    return QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

void runGuarded(const std::function<void()>& command, ErrorLocator* locator)
{
    try {
        command();
    } catch (const common::ConversionError& e) {
        ++g_failedCommands;
        QString message = QString::fromUtf8(e.what());
        QString where;
        if (locator) {
            try {
                where = locator->pointAt(e);
            } catch (...) {
                where.clear(); // pointing is a help; the error itself is shown regardless
            }
        }
        if (e.text().empty() && !where.isEmpty())
            message += QLatin1Char('\n') + where;
        showErrorBox(message);
    } catch (const std::exception& e) {
        ++g_failedCommands;
        showErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        ++g_failedCommands;
        showErrorBox(QString());
    }
}

bool KovanorApplication::notify(QObject* receiver, QEvent* event)
{
    bool result = false;
    runGuarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}

} // namespace kovanor::shell
