#pragma once

#include "xls/CompoundFile.h"
#include "xls/SheetSink.h"
#include "xls/Workbook.h"

#include <span>
#include <string>
#include <vector>

namespace kovanor::xls {

// A workbook file larger than this is refused before it is read: a full
// sheet of 65,536 rows by 256 columns of numbers takes about 300 MB.
inline constexpr std::uint64_t kMaxWorkbookFileBytes = 512ull << 20;

// Reads the .xls file at a path (UTF-8). Throws common::FileError with a
// message that names the file and the problem; a folder, a device, a file
// without the compound file signature or one larger than
// kMaxWorkbookFileBytes is refused before its content is read.
Workbook readWorkbookFile(const std::string& path);
// The same into a sink, which may have received part of the sheet when
// the file turns out to be damaged.
void readWorkbookFile(const std::string& path, SheetSink& sink);

// Writes the workbook to a path atomically (see saveFileAtomically).
void writeWorkbookFile(const std::string& path, const Workbook& workbook);

// Writes bytes to a temporary file in the target's folder, flushes it to
// the disk and renames it over the target, so that the target is either
// the old file byte for byte or the new one whole. A symbolic link is
// saved through (its target is replaced, the link stays); a file the user
// may not write is refused and left alone; the replaced file's permissions
// (and owner, where allowed) carry over; our own stale temporary files in
// the folder are removed. Throws common::FileError naming the file.
void saveFileAtomically(const std::string& path, const Bytes& bytes);
// The same for a file made of parts, written one after the other.
void saveFileAtomically(const std::string& path, const std::vector<Bytes>& parts);
void saveFileAtomically(const std::string& path, std::span<const Bytes> parts);

} // namespace kovanor::xls
