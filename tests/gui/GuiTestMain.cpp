#include "shell/Application.h"

#include <gtest/gtest.h>

#include <QtGlobal>

// One application object for the whole test program, as in the real one.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    kovanor::shell::KovanorApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
