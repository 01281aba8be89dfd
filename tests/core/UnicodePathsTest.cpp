// File names are UTF-8 inside the program; a Bulgarian user's folders have
// Cyrillic names. These run on Linux and, cross-built, on Windows (Wine).
#include "common/DataFiles.h"
#include "common/Errors.h"
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

class UnicodePaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(KOVANOR_BINARY_DIR) / "test-tmp" / u8path("Уникод")
            / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root);
        saved = fs::current_path();
    }
    void TearDown() override { fs::current_path(saved); }
    static void touch(const fs::path& file)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    fs::path root;
    fs::path saved;
};

TEST_F(UnicodePaths, WorkbooksAreFoundInTheCurrentFolderThenBesideTheProgramThenInTheInstallsDataFolder)
{
    const std::string name = "kovanor-data.xls";
    const fs::path prefix = root / u8path("Програми/Кованор");
    const fs::path bin = prefix / "bin";
    const fs::path work = root / u8path("Проекти");
    fs::create_directories(bin);
    fs::create_directories(work);
    fs::current_path(work);

    // Nowhere: the bare name, for the error message.
    EXPECT_EQ(common::findDataFile(name, utf8(bin)), name);
    // The install's data folder.
    touch(prefix / "share" / "kovanor" / name);
    EXPECT_EQ(u8path(common::findDataFile(name, utf8(bin))), (prefix / "share" / "kovanor" / name).lexically_normal());
    // Beside the program comes before that.
    touch(bin / name);
    EXPECT_EQ(u8path(common::findDataFile(name, utf8(bin))), (bin / name).lexically_normal());
    // The current folder comes first, by the bare name.
    touch(work / name);
    EXPECT_EQ(common::findDataFile(name, utf8(bin)), name);
    // Without a program folder only the current folder counts.
    fs::remove(work / name);
    EXPECT_EQ(common::findDataFile(name, ""), name);
}

TEST_F(UnicodePaths, TablesAreWrittenReplacedAndReadInCyrillicFolders)
{
    const fs::path folder = root / u8path("Проект");
    fs::create_directories(folder);
    const std::string path = utf8(folder / u8path("Спецификация.xls"));

    spec::SpecTable table;
    spec::initialiseTable(table);
    table.setCell(spec::Col::Description, 2, "Планка 10 x 100 x 200 mm");
    const spec::Confirm yes = [](std::string_view) { return true; };
    ASSERT_TRUE(spec::writeSpecFile(table, path, '.', yes));
    table.setCell(spec::Col::Description, 2, "Ребро");
    ASSERT_TRUE(spec::writeSpecFile(table, path, '.', yes)); // over the old file

    spec::SpecTable back;
    spec::readSpecFile(back, path, '.');
    EXPECT_EQ(back.cell(spec::Col::Description, 2), "Ребро");
    // Only the file itself is left in the folder: no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(UnicodePaths, AMissingFileIsNamedInTheMessageAsTheUserWroteIt)
{
    const std::string path = utf8(root / u8path("Проект/Няма такъв.xls"));
    spec::SpecTable table;
    try {
        spec::readSpecFile(table, path, '.');
        FAIL() << "no error";
    } catch (const common::FileError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

} // namespace
