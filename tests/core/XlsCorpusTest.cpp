// Every workbook of the shared corpus reads as its MANIFEST says: the same
// first-sheet size and merged ranges as xlrd where xlrd opens a BIFF8 file,
// and a clean error (never a crash) for the others.
#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"
#include "xls/BiffReader.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace kovanor::xls;

namespace {

const fs::path kCorpus = fs::path(KOVANOR_SOURCE_DIR) / ".." / "shared" / "xls-corpus";

struct Entry {
    std::string file, biff, malformed, opens;
    int nrows = -1, ncols = -1, merged = -1;
};

std::vector<std::string> splitRow(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            while (!cell.empty() && cell.back() == ' ')
                cell.pop_back();
            while (!cell.empty() && cell.front() == ' ')
                cell.erase(0, 1);
            cells.push_back(cell);
            cell.clear();
        } else {
            cell.push_back(line[i]);
        }
    }
    return cells;
}

std::vector<Entry> manifest()
{
    std::vector<Entry> out;
    std::ifstream in(kCorpus / "MANIFEST.md");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("| ", 0) != 0 || line.find(".xls |") == std::string::npos)
            continue;
        auto c = splitRow(line);
        if (c.size() < 12)
            continue;
        Entry e{c[0], c[4], c[6], c[7]};
        if (e.opens == "yes") {
            e.nrows = std::stoi(c[8]);
            e.ncols = std::stoi(c[9]);
            e.merged = std::stoi(c[10]);
        }
        out.push_back(e);
    }
    return out;
}

std::vector<std::uint8_t> bytesOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(XlsCorpus, EveryFileReadsAsTheManifestSays)
{
    if (!fs::exists(kCorpus / "MANIFEST.md"))
        GTEST_SKIP() << "no corpus beside the repository";
    auto entries = manifest();
    ASSERT_GT(entries.size(), 70u);
    int read = 0, refused = 0;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.file);
        auto bytes = bytesOf(kCorpus / e.file);
        ASSERT_FALSE(bytes.empty());
        const bool ours = e.biff == "BIFF8" && e.malformed == "no";
        try {
            Workbook wb = readWorkbook(bytes);
            // A damaged file may still be readable (xlrd is stricter about
            // streams that share sectors); an older format never is.
            ASSERT_TRUE(ours || e.malformed == "yes") << "read a file that should be refused";
            if (!ours)
                continue;
            EXPECT_EQ(wb.sheet.rowCount(), e.nrows);
            EXPECT_EQ(wb.sheet.colCount(), e.ncols);
            EXPECT_EQ(static_cast<int>(wb.sheet.merges().size()), e.merged);
            for (int r = 0; r < wb.sheet.rowCount(); ++r)
                for (int c = 0; c < wb.sheet.colCount(); ++c)
                    (void)wb.sheet.shownText(c, r, ',');
            ++read;
        } catch (const FormatError& err) {
            EXPECT_FALSE(ours) << "refused: " << err.what();
            EXPECT_NE(std::string(err.what()), "");
            ++refused;
        }
    }
    EXPECT_GT(read, 50);
    EXPECT_GT(refused, 10);
}

// "Четене" reads a file straight into the table; the workbook model is the
// reference: every file gives the same table both ways, or the same
// refusal, and a refused file leaves the table as it was.
TEST(XlsCorpus, TheTableReadsEveryFileAsTheWorkbookModelDoes)
{
    if (!fs::exists(kCorpus / "MANIFEST.md"))
        GTEST_SKIP() << "no corpus beside the repository";
    using kovanor::spec::SpecTable;
    for (const auto& e : manifest()) {
        SCOPED_TRACE(e.file);
        const auto bytes = bytesOf(kCorpus / e.file);
        SpecTable direct, viaModel;
        direct.setCell(3, 2, "kept");
        bool modelRead = true;
        try {
            kovanor::spec::workbookToTable(readWorkbook(bytes), viaModel, ',');
        } catch (const FormatError&) {
            modelRead = false;
        }
        try {
            kovanor::spec::readSpecWorkbook(direct, bytes, ',');
            ASSERT_TRUE(modelRead);
        } catch (const FormatError&) {
            ASSERT_FALSE(modelRead);
            EXPECT_EQ(direct.cell(3, 2), "kept");
            EXPECT_EQ(direct.rowCount(), 3);
            continue;
        }
        ASSERT_EQ(direct.rowCount(), viaModel.rowCount());
        ASSERT_EQ(direct.colCount(), viaModel.colCount());
        EXPECT_EQ(direct.merges(), viaModel.merges());
        for (int r = 0; r < direct.rowCount(); ++r) {
            ASSERT_EQ(direct.rowHeight(r), viaModel.rowHeight(r)) << "row " << r;
            for (int c = 0; c < direct.colCount(); ++c)
                ASSERT_EQ(direct.cell(c, r), viaModel.cell(c, r)) << "cell " << c << ", " << r;
        }
        for (int c = 0; c < direct.colCount(); ++c)
            EXPECT_EQ(direct.columnWidth(c), viaModel.columnWidth(c)) << "column " << c;
    }
}
