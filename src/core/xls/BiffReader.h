#pragma once

#include "xls/CompoundFile.h"
#include "xls/SheetSink.h"
#include "xls/Workbook.h"

#include <span>

namespace kovanor::xls {

// Reads the first worksheet of a BIFF8 workbook stream: texts (LABEL,
// LABELSST, RSTRING, the shared string table with its CONTINUE records),
// numbers (NUMBER, RK, MULRK), formula results (FORMULA with its STRING),
// booleans and errors (BOOLERR), blanks (BLANK, MULBLANK), merged ranges,
// column widths and hidden flags, row heights and the number formats of the
// cells (FORMAT, XF). Throws FormatError for an older format, an encrypted
// or a malformed stream.
// The sink receives the sheet as the records come; on an error it may have
// received part of it.
void readBiff(std::span<const std::uint8_t> stream, SheetSink& sink);

// Reads a whole .xls file: the compound file, then its workbook stream.
void readWorkbook(std::span<const std::uint8_t> file, SheetSink& sink);
Workbook readWorkbook(std::span<const std::uint8_t> file);

} // namespace kovanor::xls
