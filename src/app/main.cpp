#include "shell/Main.h"
#include "app/StartUp.h"
#include "common/DataFiles.h"
#include "shell/Application.h"
#include "shell/Prompts.h"

#include <QCoreApplication>

#include <exception>

int main(int argc, char** argv)
{
    using namespace kovanor;
    try {
        shell::KovanorApplication app(argc, argv); // also sets the title "Kovanor"
        // The workbooks: the current folder first, then beside the program
        // or in the install's data folder.
        common::setProgramDir(QCoreApplication::applicationDirPath().toStdString());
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
