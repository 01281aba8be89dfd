#pragma once

#include "app/StartUp.h"
#include "shell/Application.h"
#include "shell/Main.h"
#include "shell/Prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

// A control of `parent` by its object name; a missing one fails the test.
template <typename T> T* childOf(const QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A number text as the program writes it in the user's locale: `text`
// written with a decimal point, the point replaced by the locale's separator.
inline QString num(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('.'), QLatin1Char(kovanor::shell::systemDecimalSeparator()));
}
inline std::string snum(const char* text)
{
    return num(text).toStdString();
}

// Starts the program's windows as main() does and answers its questions from
// a script: each test sets `answers` (Yes = true) and reads `questions` and
// `errors` afterwards. A question with no scripted answer fails the test.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kovanor::shell::setPrompts({
            [this](const QString& q) {
                questions << q;
                if (answers.empty()) {
                    ADD_FAILURE() << "unexpected question: " << q.toStdString();
                    return false;
                }
                const bool a = answers.front();
                answers.pop_front();
                return a;
            },
            [this](const QString& m) { errors << m; },
            [this](const kovanor::shell::FileDialogRequest& r) {
                dialogs.push_back(r);
                return nextFile;
            },
            [this](const kovanor::shell::FileDialogRequest& r) {
                dialogs.push_back(r);
                return nextFile;
            },
        });
        kovanor::app::createWindows();
        form = kovanor::shell::Form1;
        form->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        kovanor::app::destroyWindows();
        kovanor::shell::resetPrompts();
        EXPECT_TRUE(answers.empty()) << "questions that never came";
    }

    template <typename T> T* child(const char* name) const { return childOf<T>(form, name); }

    kovanor::shell::TForm1* form = nullptr;
    std::deque<bool> answers;
    QStringList questions;
    QStringList errors;
    std::vector<kovanor::shell::FileDialogRequest> dialogs;
    QString nextFile; // what the next file dialog returns; empty = cancel
};

// A GuiTest with a folder of its own for the files it writes, emptied before
// each test.
class FileGuiTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        dir = std::filesystem::path(KOVANOR_BINARY_DIR) / "gui-test-tmp"
            / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    QString path(const char* name) const { return QString::fromStdString((dir / name).string()); }
    static std::string contents(const QString& p)
    {
        std::ifstream in(p.toStdString(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
};
