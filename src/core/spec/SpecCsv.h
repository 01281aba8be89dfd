#pragma once

#include "common/NumberText.h"

#include <string>
#include <string_view>

namespace kovanor::spec {

class SpecTable;

// The field separator of a CSV file for a decimal separator: ',' as a rule,
// ';' where the decimal separator is ',' (what spreadsheet programs expect
// in such locales).
char csvSeparator(common::DecimalSeparator sep);

// A field quoted as RFC 4180 does when it holds the separator, a quote or a
// line break.
std::string csvField(std::string_view text, char separator = ',');

// The table as CSV: UTF-8 with a byte-order mark (so that a spreadsheet
// program on Windows reads the Cyrillic letters), every row and every
// column, hidden ones too, each cell's text as the table holds it, lines
// ended by CR LF.
std::string tableToCsv(const SpecTable& table, common::DecimalSeparator sep);

// Writes tableToCsv to the path atomically: a failed write leaves an
// earlier file as it was. Throws common::FileError naming the file.
void writeCsvFile(const SpecTable& table, const std::string& path, common::DecimalSeparator sep);

} // namespace kovanor::spec
