// The .xlsx writer's failures; what it writes is checked by other programs
// (check_outputs.py).
#include "PdfTools.h"

#include "common/Errors.h"
#include "output/XlsxFile.h"
#include "spec/Headers.h"
#include "spec/SpecTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kovanor;

namespace {

// Reads the file as bytes; a file that cannot be opened gives an empty string.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Xlsx, AFailedWriteLeavesTheTargetAsItWas)
{
    const std::string dir = outputtest::tempDir();
    const std::string target = dir + "/kmd.xlsx";
    std::ofstream(target) << "the old file";
    spec::SpecTable table;
    spec::initialiseTable(table);

    spec::SpecTable tooLong = table; // more rows than a worksheet holds
    tooLong.setRowCount(70000);
    // The write has to fail before it touches the target, so the old text checked next must still
    // be there.
    EXPECT_THROW(output::writeSpecXlsx(tooLong, target, '.'), common::FileError);
    EXPECT_EQ(contents(target), "the old file");
    // A target whose folder does not exist is a FileError too.
    EXPECT_THROW(output::writeSpecXlsx(table, dir + "/missing/kmd.xlsx", '.'), common::FileError);

    output::writeSpecXlsx(table, target, '.');
    // An .xlsx is a ZIP archive, and ZIP files begin with the two bytes PK.
    EXPECT_EQ(contents(target).substr(0, 2), "PK");
    // dir holds only what this test wrote, so a single entry means that only the target is left.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 1) << "no temporary file stays behind";
    std::filesystem::remove_all(dir);
}

} // namespace
