#include "cli/SpecIo.h"

#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"
#include "xls/XlsFile.h"

#include <string_view>

namespace kovanor::cli {

void loadSpec(spec::SpecTable& table, const std::string& path, common::DecimalSeparator sep)
{
    spec::readSpecFile(table, path, sep);
}

void saveSpec(const spec::SpecTable& table, const std::string& path, common::DecimalSeparator sep)
{
    spec::writeSpecFile(table, path, sep, [](std::string_view) { return true; });
}

std::string cellAddress(int col, int row)
{
    std::string letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

std::string describeCell(int col, int row)
{
    return "row " + std::to_string(row) + ", column " + std::to_string(col) + " (cell " + cellAddress(col, row) + ")";
}

std::vector<std::vector<std::string>> readSheetTexts(const std::string& path, common::DecimalSeparator sep)
{
    const xls::Workbook wb = xls::readWorkbookFile(path);
    const xls::Sheet& sheet = wb.sheet;
    std::vector<std::vector<std::string>> rows(sheet.rowCount());
    for (int r = 0; r < sheet.rowCount(); ++r) {
        rows[r].resize(sheet.colCount());
        for (int c = 0; c < sheet.colCount(); ++c)
            rows[r][c] = sheet.shownText(c, r, sep);
    }
    return rows;
}

}  // namespace kovanor::cli
