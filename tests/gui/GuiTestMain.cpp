#include "shell/Application.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QtGlobal>

#include <fstream>
#include <string>

// One application object for the whole test program, as in the real one.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's offscreen screen is 800 x 600 unless told otherwise, where the main
    // window would open fitted; the tests see it at its designed size on a
    // full HD screen, and fit it to smaller screens themselves.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const std::string config = KOVANOR_BINARY_DIR "/tests/offscreen-screen.json";
        std::ofstream(config) << R"({"screens": [{"name": "offscreen", "x": 0, "y": 0, "width": 1920, )"
                                 R"("height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(config));
    }
    ::testing::InitGoogleTest(&argc, argv);
    kovanor::shell::KovanorApplication app(argc, argv);
    // Run where the program runs: beside its workbooks, which it reads by
    // bare name from the current folder.
    QDir::setCurrent(QStringLiteral(KOVANOR_BINARY_DIR "/src"));
    return RUN_ALL_TESTS();
}
