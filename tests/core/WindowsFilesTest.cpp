// The save and the read on Windows: wide paths, the read-only attribute, a
// file locked by another program (as Excel locks the workbooks it has open).
#ifdef _WIN32

#include "common/Errors.h"
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace fs = std::filesystem;
using namespace kovanor;

namespace {

fs::path u8path(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8(const fs::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const spec::Confirm yes = [](std::string_view) { return true; };

class WindowsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(KOVANOR_BINARY_DIR) / "test-tmp" / u8path("Проект")
            / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / u8path("Спецификация.xls");
        spec::initialiseTable(table);
        table.setCell(spec::Col::Description, 2, "Стар ред");
        ASSERT_TRUE(spec::writeSpecFile(table, utf8(file), '.', yes));
        old = contents(file);
        table.setCell(spec::Col::Description, 2, "Нов ред");
    }
    void TearDown() override { SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL); }

    // The save fails with a message that names the file and says why; the
    // old file is there byte for byte and no temporary file is left.
    void expectRefused(const std::string& why)
    {
        try {
            spec::writeSpecFile(table, utf8(file), '.', yes);
            ADD_FAILURE() << "the save went through";
        } catch (const common::FileError& e) {
            EXPECT_NE(std::string(e.what()).find(utf8(file)), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
        EXPECT_EQ(contents(file), old);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }

    fs::path folder, file;
    spec::SpecTable table;
    std::string old;
};

TEST_F(WindowsFiles, AFileMarkedReadOnlyIsRefusedAndKept)
{
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    expectRefused("read-only");
}

TEST_F(WindowsFiles, AFileOpenInAnotherProgramIsReportedAndKept)
{
    // Excel opens a workbook for reading and lets others only read it.
    const HANDLE excel = CreateFileW(
        file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(excel, INVALID_HANDLE_VALUE);
    expectRefused("open in another program");
    CloseHandle(excel);
    // Closed there, the same save goes through.
    ASSERT_TRUE(spec::writeSpecFile(table, utf8(file), '.', yes));
    spec::SpecTable back;
    spec::readSpecFile(back, utf8(file), '.');
    EXPECT_EQ(back.cell(spec::Col::Description, 2), "Нов ред");
}

TEST_F(WindowsFiles, AFileOpenInAViewerIsReplacedOrReportedAndItsAttributesKept)
{
    // A viewer that lets others write and delete: whether a rename may
    // replace a file that is open depends on the Windows version; where it
    // may not, the save says why and keeps the old file.
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    const HANDLE viewer = CreateFileW(file.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
    try {
        spec::writeSpecFile(table, utf8(file), '.', yes);
    } catch (const common::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("open in another program"), std::string::npos) << e.what();
        EXPECT_EQ(contents(file), old);
    }
    CloseHandle(viewer);
    ASSERT_TRUE(spec::writeSpecFile(table, utf8(file), '.', yes));
    EXPECT_NE(contents(file), old);
    EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(WindowsFiles, FoldersAndDevicesAreNotReadAsWorkbooks)
{
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        { utf8(folder), "folder" },
        { "NUL", "device" },
        { utf8(folder / u8path("Няма.xls")), "Cannot open file" },
    };
    for (const auto& c : cases) {
        spec::SpecTable t;
        try {
            spec::readSpecFile(t, c.path, '.');
            ADD_FAILURE() << c.path << " was read";
        } catch (const common::FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
}

} // namespace

#endif
