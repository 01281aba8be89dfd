#include "shell/Application.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QtGlobal>

// One application object for the whole test program, as in the real one.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's offscreen screen is 800 x 600 unless told otherwise, where the main
    // window would open fitted; the tests see it at its designed size on a
    // full HD screen, and fit it to smaller screens themselves.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KOVANOR_SOURCE_DIR "/tests/gui/offscreen-screen.json");
    ::testing::InitGoogleTest(&argc, argv);
    kovanor::shell::KovanorApplication app(argc, argv);
    // Run where the program runs: beside its workbooks, which it reads by
    // bare name from the current folder.
    QDir::setCurrent(QStringLiteral(KOVANOR_BINARY_DIR "/src"));
    return RUN_ALL_TESTS();
}
