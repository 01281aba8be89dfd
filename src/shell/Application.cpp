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

bool KovanorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        showErrorBox(QString());
    }
    return false;
}

}  // namespace kovanor::shell
