#include "app/StartUp.h"
#include "shell/Application.h"
#include "shell/Main.h"
#include "shell/Prompts.h"

#include <exception>

int main(int argc, char** argv)
{
    using namespace kovanor;
    try {
        shell::KovanorApplication app(argc, argv);  // also sets the title "Kovanor"
        app::createWindows();
        shell::Form1->show();
        app.exec();
        app::destroyWindows();
    } catch (const std::exception& e) {
        shell::showErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        shell::showErrorBox(QString());
    }
    return 0;
}
