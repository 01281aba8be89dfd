#pragma once

#include "xls/CompoundFile.h"
#include "xls/Workbook.h"

#include <string>

namespace kovanor::xls {

// Reads the .xls file at a path (UTF-8). Throws common::FileError with a
// message that names the file and the problem.
Workbook readWorkbookFile(const std::string& path);

// Writes the workbook to a path atomically (see saveFileAtomically).
void writeWorkbookFile(const std::string& path, const Workbook& workbook);

// Writes bytes to a temporary file in the target's folder, flushes it to
// the disk and renames it over the target, so that the target is either
// the old file byte for byte or the new one whole. Throws common::FileError
// naming the file.
void saveFileAtomically(const std::string& path, const Bytes& bytes);

}  // namespace kovanor::xls
