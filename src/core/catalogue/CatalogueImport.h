#pragma once

#include "catalogue/CatalogueGrid.h"
#include "common/NumberText.h"

#include <string>

namespace kovanor::xls {
class Sheet;
}

namespace kovanor::catalogue {

// The catalogue workbook's file name, opened in the current folder.
inline constexpr const char* kCatalogueFileName = "kovanor-data.xls";

// The first sheet as the grid shows it: every cell's shown text (a number
// through its format, with the locale's decimal separator), the sheet's
// column widths and row heights in pixels.
CatalogueGrid gridFromSheet(const xls::Sheet& sheet, common::DecimalSeparator sep);

// Reads the workbook at `path`; throws common::FileError naming the file
// when it is missing or cannot be read.
CatalogueGrid readCatalogue(const std::string& path, common::DecimalSeparator sep);

} // namespace kovanor::catalogue
