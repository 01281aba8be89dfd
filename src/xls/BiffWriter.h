#pragma once

#include "xls/CompoundFile.h"
#include "xls/Workbook.h"

namespace kovanor::xls {

// The BIFF8 workbook stream of a one-sheet workbook (padded to 4,096
// bytes). Throws LimitError for a text longer than a cell can hold.
Bytes writeBiff(const Workbook& workbook);

// The whole .xls file: the BIFF8 stream in a compound file.
Bytes writeWorkbook(const Workbook& workbook);

}  // namespace kovanor::xls
