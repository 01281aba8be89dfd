#pragma once

#include "common/NumberText.h"
#include "spec/Headers.h"
#include "xls/CompoundFile.h"
#include "xls/Workbook.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kovanor::spec {

class SpecTable;

// The workbook that mirrors the table cell for cell: table cell (c, r) is
// sheet row r + 1, column c + 1; every row and column is written, blanks
// too, all with borders; a text that is a number in the locale becomes a
// numeric cell; merges, fills (white: none), widths, heights and hidden
// columns as in the table; the header rows in bold. Throws
// xls::LimitError when the table does not fit in a worksheet. The rows go
// to the builder in order: the .xls writer, or the workbook model for
// the .xlsx export.
void writeTable(const SpecTable& table, common::DecimalSeparator sep, xls::SheetBuilder& sheet);

// The .xls file of the table, in parts to be written one after the other.
// Throws xls::LimitError when the table does not fit in a worksheet.
std::vector<xls::Bytes> writeSpecWorkbook(const SpecTable& table, common::DecimalSeparator sep);

// Whether the table fits in a worksheet; throws xls::LimitError saying
// what does not.
void checkTableFits(const SpecTable& table);

// "Запис" and "Export": writes the table to the path. A table that does not
// fit is refused first (common::FileError naming the file), then an
// existing file needs a Yes to the overwrite question. The file is replaced
// atomically: a failed write leaves the old file as it was. Returns false
// when the user answered No.
bool writeSpecFile(
    const SpecTable& table, const std::string& path, common::DecimalSeparator sep, const Confirm& confirm);
std::string overwriteQuestion(const std::string& path);

// "Export" around its dialog: hides the system columns 11 to 14 (kind,
// height, width, length) and widens column 17 to 75 pixels; afterwards
// shows them again and sets column 17 to 55 pixels. The hidden columns are
// written with their data and marked hidden in the sheet.
void hideSystemColumnsForExport(SpecTable& table);
void showSystemColumnsAfterExport(SpecTable& table);

// "Четене": reads the workbook at the path into the table. The file is read
// and parsed whole before the table is touched: on any error
// (common::FileError naming the file and the problem) the table is as it
// was.
void readSpecFile(SpecTable& table, const std::string& path, common::DecimalSeparator sep);
// The same for the bytes of a file: xls::FormatError when they are not a
// workbook that can be read, and then the table is as it was. The table
// becomes the sheet: every text, fill and merge is cleared; the row count
// becomes the sheet's when it uses more than two rows; the column count
// the sheet's, but never less than the table's 18 columns; cells, merges,
// widths and heights are copied, and every column is shown.
void readSpecWorkbook(SpecTable& table, std::span<const std::uint8_t> file, common::DecimalSeparator sep);

// The column widths that "Четене" sets, read or cancelled.
const std::vector<int>& readWidths();

} // namespace kovanor::spec
