#pragma once

#include "common/NumberText.h"

#include <string>

namespace kovanor::xls {
struct Workbook;
}
namespace kovanor::spec {
class SpecTable;
}

namespace kovanor::output {

// Writes a one-sheet workbook as an .xlsx file (Office Open XML), cell for
// cell as the .xls writer would: texts as texts, numbers as numbers,
// blanks with their style, the styles' borders, fills and bold fonts,
// merged ranges (the covered cells keep their contents), column widths,
// hidden columns and row heights. The file is replaced atomically; throws
// common::FileError naming the file.
void writeXlsxFile(const xls::Workbook& workbook, const std::string& path);

// The table as the .xls of "Запис" would hold it, written as .xlsx. A table
// that does not fit in a worksheet is refused first (common::FileError).
void writeSpecXlsx(const spec::SpecTable& table, const std::string& path, common::DecimalSeparator sep);

} // namespace kovanor::output
