/*
 * Thin wrappers let the command-line commands read and write the workbook through the spec
 * library. Two helpers turn a zero-based table cell into text for error messages.
 */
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
    // Bijective base 26. Column 12 gives c=13, which is 'M', then c=0 stops the loop. Column 26
    // gives c=27, which is 'A', then c=1, which is 'A' again, so the result is "AA".
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    // Rows count from 1 on a sheet, so row 5 ends the address with "6".
    return letters + std::to_string(row + 1);
}

std::string describeCell(int col, int row)
{
    return "row " + std::to_string(row) + ", column " + std::to_string(col) + " (cell " + cellAddress(col, row) + ")";
}

} // namespace kovanor::cli
