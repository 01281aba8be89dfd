// The program's peak memory with a full table loaded: starts the windows as
// the program does (offscreen), reads the workbook given on the command
// line through "Четене" and prints the peak resident memory.
// Usage: kovanor_xls_memory_probe <file.xls>   (run beside the catalogue workbooks)
#include "app/StartUp.h"
#include "shell/Application.h"
#include "shell/Main.h"
#include "shell/Prompts.h"

#include <sys/resource.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.xls>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    kovanor::shell::KovanorApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(argv[1]);
    QString error;
    kovanor::shell::PromptHooks hooks;
    hooks.openFile = [&](const kovanor::shell::FileDialogRequest&) { return file; };
    hooks.showError = [&](const QString& m) { error = m; };
    hooks.confirm = [](const QString&) { return true; };
    kovanor::shell::setPrompts(hooks);
    kovanor::app::createWindows();
    kovanor::shell::Form1->show();
    QApplication::processEvents();
    kovanor::shell::Form1->BitBtn6Click();
    QApplication::processEvents();
    rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("rows %d, peak resident memory %.1f MB%s%s\n", kovanor::shell::Form1->specTable().rowCount(),
        ru.ru_maxrss / 1024.0, error.isEmpty() ? "" : ", error: ", qPrintable(error));
    std::fflush(stdout);
    std::_Exit(0);
}
