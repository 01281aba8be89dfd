// The report needs fonts, hence an application object (no screen: the
// tests run with the offscreen platform).
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // as the program does: Qt took the environment's
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
