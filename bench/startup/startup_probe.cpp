// Starts the program's windows as main() does and exits as soon as the main
// window is exposed on the display; with --peer, does the same for an empty
// Qt window, the floor that any Qt program pays. Timed from outside by
// bench/startup.sh with hyperfine.
#include "app/StartUp.h"
#include "shell/Application.h"
#include "shell/Main.h"

#include <QEvent>
#include <QWindow>

#include <cstring>

namespace {

class ExitOnExpose : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QCoreApplication::exit(0);
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const bool peer = argc > 1 && std::strcmp(argv[1], "--peer") == 0;
    kovanor::shell::KovanorApplication app(argc, argv);
    ExitOnExpose exitOnExpose;
    QWidget* window = nullptr;
    QWidget plain;
    if (peer) {
        plain.resize(1631, 548);
        window = &plain;
    } else {
        kovanor::app::createWindows();
        window = kovanor::shell::Form1;
    }
    window->winId(); // makes the native window so the filter can watch it
    window->windowHandle()->installEventFilter(&exitOnExpose);
    window->show();
    const int rc = app.exec();
    if (!peer)
        kovanor::app::destroyWindows();
    return rc;
}
