#include "xls/XlsFile.h"

#include "common/Errors.h"
#include "xls/BiffReader.h"
#include "xls/BiffWriter.h"

#include "common/FileSystem.h"

#include <cstring>
#include <memory>
#include <span>

namespace kovanor::xls {

namespace {

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// The whole file, in a buffer that is not zeroed first: the read fills it.
struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    size_t size = 0;
};

// What the path names is checked (a file, not a folder or a device), then
// the compound file signature and the size, before the file is read: a
// file that cannot be a workbook costs no memory. The buffer is the file's
// size when opened; should the file shrink, only what is there is used.
FileBytes readAll(const std::string& path)
{
    common::InputFile in(path);
    const std::uint64_t size = in.size();
    std::uint8_t head[8] = {};
    const size_t headSize = in.read(head, sizeof head);
    if (!isCompoundFile(std::span<const std::uint8_t>(head, headSize)))
        throw common::FileError(
            "Cannot read " + quoted(path) + ": not an Excel 97-2003 workbook (no compound file signature)");
    if (size > kMaxWorkbookFileBytes)
        throw common::FileError("Cannot read " + quoted(path) + ": the file is " + std::to_string(size >> 20)
            + " MB, larger than any workbook of one sheet can be (" + std::to_string(kMaxWorkbookFileBytes >> 20)
            + " MB)");
    FileBytes bytes { std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<size_t>(size)),
        static_cast<size_t>(size) };
    std::memcpy(bytes.data.get(), head, headSize);
    bytes.size = headSize + in.read(bytes.data.get() + headSize, static_cast<size_t>(size) - headSize);
    return bytes;
}

} // namespace

void readWorkbookFile(const std::string& path, SheetSink& sink)
{
    FileBytes bytes = readAll(path);
    try {
        readWorkbook(std::span<const std::uint8_t>(bytes.data.get(), bytes.size), sink);
    } catch (const FormatError& e) {
        throw common::FileError("Cannot read " + quoted(path) + ": " + e.what());
    }
}

Workbook readWorkbookFile(const std::string& path)
{
    FileBytes bytes = readAll(path);
    try {
        return readWorkbook(std::span<const std::uint8_t>(bytes.data.get(), bytes.size));
    } catch (const FormatError& e) {
        throw common::FileError("Cannot read " + quoted(path) + ": " + e.what());
    }
}

void writeWorkbookFile(const std::string& path, const Workbook& workbook)
{
    Bytes bytes;
    try {
        bytes = writeWorkbook(workbook);
    } catch (const LimitError& e) {
        throw common::FileError("Cannot write " + quoted(path) + ": " + e.what());
    }
    saveFileAtomically(path, bytes);
}

void saveFileAtomically(const std::string& path, const Bytes& bytes)
{
    saveFileAtomically(path, std::span<const Bytes>(&bytes, 1));
}

void saveFileAtomically(const std::string& path, const std::vector<Bytes>& parts)
{
    saveFileAtomically(path, std::span<const Bytes>(parts));
}

void saveFileAtomically(const std::string& path, std::span<const Bytes> parts)
{
    // Through a symbolic link the file it names is replaced, in its own
    // folder, and the link stays.
    const std::string target = common::saveTarget(path);
    common::checkWritable(target);
    common::removeStaleTemporaries(target);
    common::replaceFileAtomically(target, parts);
}

} // namespace kovanor::xls
