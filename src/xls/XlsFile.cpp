/*
 * Reads and writes .xls workbooks at UTF-8 paths and turns parser and size-limit errors into
 * common::FileError messages that quote the path. Reading loads the whole file into one buffer
 * with readAll and hands a span of it to readWorkbook. Writing encodes the workbook with
 * writeWorkbook first and only then calls saveFileAtomically. That function writes one or more
 * byte blocks, in order, to a temporary file in the target's folder and renames it over the
 * target; once the temporary file exists, each failure path removes it before throwing. On POSIX
 * the temporary file is created exclusively and fsynced, while on Windows an ofstream is only
 * flushed.
 */
#include "xls/XlsFile.h"

#include "common/Errors.h"
#include "xls/BiffReader.h"
#include "xls/BiffWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <random>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kovanor::xls {

namespace fs = std::filesystem;

namespace {

fs::path toPath(const std::string& utf8)
{
    // Building the path from a u8string makes std::filesystem read the bytes as UTF-8 whatever the
    // narrow encoding of the platform is; on Windows a plain std::string would be read in the
    // active code page and Cyrillic names would break.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// The whole file, in a buffer that is not zeroed first: the read fills it.
struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    size_t size = 0;
};

// The size comes from seeking to the end, and tellg gives -1 when that fails, which the size < 0
// check catches. An empty file gives size 0 and skips the read, so the caller gets a zero-length
// span.
FileBytes readAll(const std::string& path)
{
    std::ifstream in(toPath(path), std::ios::binary);
    if (!in)
        throw common::FileError("Cannot open file " + quoted(path) + ": " + std::strerror(errno));
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0)
        throw common::FileError("Cannot read file " + quoted(path));
    FileBytes bytes{std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<size_t>(size)), static_cast<size_t>(size)};
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data.get()), size))
        throw common::FileError("Cannot read file " + quoted(path));
    return bytes;
}

}  // namespace

void readWorkbookFile(const std::string& path, SheetSink& sink)
{
    FileBytes bytes = readAll(path);
    // Only FormatError is rewrapped with the path; any other exception passes through as it is.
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

// The workbook is fully encoded before any file is touched, so a LimitError (for example a text
// longer than a cell can hold) leaves the target as it was.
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
    // A single buffer is viewed as a one-element span so that every overload ends in the same span
    // version.
    saveFileAtomically(path, std::span<const Bytes>(&bytes, 1));
}

void saveFileAtomically(const std::string& path, const std::vector<Bytes>& parts)
{
    saveFileAtomically(path, std::span<const Bytes>(parts));
}

void saveFileAtomically(const std::string& path, std::span<const Bytes> parts)
{
    // A bare name such as "kmd.xls" has an empty parent path; using "." puts the temporary file in
    // the current folder, so the final rename stays inside one file system.
    const fs::path target = toPath(path);
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    auto failed = [&](const std::string& why) {
        return common::FileError("Cannot write " + quoted(path) + ": " + why);
    };
    std::random_device rd;
    fs::path temp;
#ifndef _WIN32
    int fd = -1;
    // Up to 20 random names are tried, but only a name collision (EEXIST) leads to another try.
    // Any other error, such as a parent that is a regular file or a folder without write
    // permission, stops at once, and its errno is reported below.
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        char name[64];
        // Eight hex digits of one random value, e.g. ".0000002a.xls-save" for 42, always fit in
        // the 64-byte buffer.
        std::snprintf(name, sizeof name, ".%08x.xls-save", static_cast<unsigned>(rd()));
        temp = dir / name;
        // O_EXCL makes open fail instead of reusing a file that already has this name. Mode 0666
        // is reduced by the umask, so the new file does not copy the old target's permissions.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw failed(std::strerror(errno));
    for (const Bytes& bytes : parts) {
        size_t done = 0;
        while (done < bytes.size()) {
            // A short write is continued from `done`, and EINTR retries the same slice. A return
            // of 0 is treated as failure so the loop cannot spin forever.
            ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // errno is saved before close and unlink, which may change it.
                int err = errno;
                ::close(fd);
                ::unlink(temp.c_str());
                throw failed(std::strerror(err));
            }
            done += static_cast<size_t>(n);
        }
    }
    // The data is forced to disk before the rename, so that after a crash the target name never
    // points at a file whose contents were never written.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        throw failed(std::strerror(err));
    }
#else
    // The name is a decimal random number, e.g. ".xls-save-42", opened with trunc rather than
    // created exclusively.
    temp = dir / (".xls-save-" + std::to_string(rd()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        bool ok = static_cast<bool>(out);
        for (const Bytes& bytes : parts)
            ok = ok && out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The flush is checked because a write error can show up only when the buffer is flushed;
        // the inner block then closes the stream before the rename.
        if (!ok || !out.flush()) {
            std::error_code ec;
            fs::remove(temp, ec);
            throw failed("the file cannot be written");
        }
    }
#endif
    std::error_code ec;
    // fs::rename replaces an existing target in one step. If it fails, the target is untouched,
    // the temporary file is removed and the system's message is reported.
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignore;
        fs::remove(temp, ignore);
        throw failed(ec.message());
    }
}

}  // namespace kovanor::xls
