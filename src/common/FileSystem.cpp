/*
 * Reads workbooks and replaces files, with a POSIX version on system calls and a Windows version
 * on std::filesystem. InputFile opens only regular files and reads until n bytes or the end.
 * saveTarget follows symbolic links, checkWritable rejects folders and, on POSIX, read-only files.
 * replaceFileAtomically writes every part to a uniquely named temporary in the target's folder and
 * renames it over the target. Temporaries share kTempPrefix and kTempSuffix, which lets
 * removeStaleTemporaries on POSIX delete those older than kStaleTempSeconds. Failures throw
 * FileError with the quoted path.
 */
#include "common/FileSystem.h"

#include "common/Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#ifdef _WIN32
#include <filesystem>
#include <fstream>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace kovanor::common {

namespace {

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

FileError cannotRead(const std::string& path, const std::string& why)
{
    return FileError("Cannot read " + quoted(path) + ": " + why);
}

FileError cannotWrite(const std::string& path, const std::string& why)
{
    return FileError("Cannot write " + quoted(path) + ": " + why);
}

// "a/b.xls" gives "a", "b.xls" gives ".", and "/b.xls" gives "/".
std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Two random 32-bit values become 16 hex digits between prefix and suffix. A clash with an
// existing name is met by the O_EXCL retry loop on POSIX.
std::string tempName()
{
    std::random_device rd;
    char name[64];
    std::snprintf(name, sizeof name, "%s%08x%08x%s", kTempPrefix, static_cast<unsigned>(rd()),
        static_cast<unsigned>(rd()), kTempSuffix);
    return name;
}

// At least one character must lie between prefix and suffix. It is marked maybe_unused because the
// Windows version never calls it.
[[maybe_unused]] bool isOurTemporary(const std::string& name)
{
    const std::string prefix = kTempPrefix, suffix = kTempSuffix;
    return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0
        && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

#ifndef _WIN32
// ---- POSIX ---------------------------------------------------------------

InputFile::InputFile(const std::string& path)
    : path_(path)
{
    // stat runs before open so that a folder or a device gets its own message.
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        throw FileError("Cannot open file " + quoted(path) + ": " + std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        throw cannotRead(path, "it is a folder, not a file");
    if (!S_ISREG(st.st_mode))
        throw cannotRead(path, "it is a device or a pipe, not a file");
    // O_NONBLOCK: should the path become a pipe after the check, the open
    // must not wait for a writer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        throw FileError("Cannot open file " + quoted(path) + ": " + std::strerror(errno));
    // The type is checked again on the opened descriptor, which covers a change of the path
    // between stat and open.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        throw cannotRead(path, "it is not a regular file");
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
}

InputFile::~InputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// read may return fewer bytes than asked and is called again until n is reached. EINTR is retried.
// A count below n means the end of the file, and 0 means already at the end.
size_t InputFile::read(std::uint8_t* out, size_t n)
{
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(fd_, out + done, n - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw cannotRead(path_, std::strerror(errno));
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

// Follows up to 40 links. When lstat fails or the path is not a link, that path is returned, so a
// dangling link resolves to its missing target. A relative target is joined to the link's folder:
// "/d/a" linking to "b.xls" gives "/d/b.xls".
std::string saveTarget(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st { };
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        // A link's st_size is the length of its target, and 255 is used when it reports 0. The
        // extra byte lets a result that fills the buffer be seen as cut short.
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), buf.data(), buf.size());
        if (n < 0)
            throw cannotWrite(path, std::strerror(errno));
        // The retry counts as one of the 40 hops.
        if (static_cast<size_t>(n) >= buf.size())
            continue; // the link changed under us: look again
        std::string next(buf.data(), static_cast<size_t>(n));
        if (!next.empty() && next[0] != '/')
            next = folderOf(current) + "/" + next;
        current = next;
    }
    throw cannotWrite(path, "too many levels of symbolic links");
}

bool pathExists(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0;
}

void checkWritable(const std::string& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return; // a new file: the folder decides
    if (S_ISDIR(st.st_mode))
        throw cannotWrite(path, "it is a folder");
    // The read-only mark counts for everyone, the administrator included,
    // who could otherwise write anything.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        throw cannotWrite(path, "the file is read-only");
    if (::access(path.c_str(), W_OK) != 0)
        throw cannotWrite(path, std::strerror(errno));
}

// Best effort: an unreadable folder or a failed unlink is ignored. lstat and S_ISREG mean that
// links and folders with matching names are never touched.
void removeStaleTemporaries(const std::string& path)
{
    const std::string folder = folderOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isOurTemporary(name))
            continue;
        const std::string full = folder + "/" + name;
        struct stat st { };
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleTempSeconds)
            ::unlink(full.c_str());
    }
    ::closedir(dir);
}

void replaceFileAtomically(const std::string& path, std::span<const std::vector<std::uint8_t>> parts)
{
    const std::string folder = folderOf(path);
    struct stat old { };
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    std::string temp;
    int fd = -1;
    // Up to 20 names are tried. O_EXCL makes an existing name fail with EEXIST, which tries a new
    // name; any other error stops at once. Mode 0666 is narrowed by the umask.
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        temp = folder + "/" + tempName();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw cannotWrite(path, std::strerror(errno));
    // errno is read as the argument before close and unlink can change it. The temporary is
    // removed, and the error is returned for the caller to throw.
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return cannotWrite(path, std::strerror(err));
    };
    for (const auto& bytes : parts) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            // A write that returns 0 is reported as ENOSPC, which keeps the loop from spinning.
            if (n <= 0)
                throw fail(n < 0 ? errno : ENOSPC);
            done += static_cast<size_t>(n);
        }
    }
    // Only a replaced file passes on its owner and permission bits. A new file keeps 0666 minus
    // the umask.
    if (replacing) {
        // The owner first: changing it may clear the set-id bits that the
        // mode then puts back. Only the administrator may give a file away,
        // so a failure there is expected and harmless.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)!::fchown(fd, old.st_uid, old.st_gid);
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            throw fail(errno);
    }
    // The data reaches the disk before the rename makes the name point to it. The temporary sits
    // in the target's folder because rename works only within one file system.
    if (::fsync(fd) != 0)
        throw fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw cannotWrite(path, std::strerror(err));
    }
    // On POSIX, rename replaces an existing target in one step, so readers see either the old file
    // or the new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw cannotWrite(path, std::strerror(err));
    }
}

#else
// ---- Windows -------------------------------------------------------------
// A plain std::filesystem version that builds and works, without the
// read-only attribute, wide-path handling at the system calls or a flush to
// the disk. To be replaced by the Win32 calls (GetFileAttributesW,
// CreateFileW, FlushFileBuffers, ReplaceFileW / MoveFileExW).

namespace {
// The bytes are taken as UTF-8 through u8string, not through the ANSI code page.
std::filesystem::path toPath(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
} // namespace

InputFile::InputFile(const std::string& path)
    : path_(path)
{
    std::error_code ec;
    const auto p = toPath(path);
    if (std::filesystem::is_directory(p, ec))
        throw cannotRead(path, "it is a folder, not a file");
    // A missing path and one of any other non-regular type both give "no such file".
    if (!std::filesystem::is_regular_file(p, ec))
        throw FileError("Cannot open file " + quoted(path) + ": no such file");
    // The stream is held in stream_ and cast back in read and the destructor.
    auto* in = new std::ifstream(p, std::ios::binary);
    if (!*in) {
        delete in;
        throw FileError("Cannot open file " + quoted(path));
    }
    stream_ = in;
    size_ = std::filesystem::file_size(p, ec);
}

InputFile::~InputFile()
{
    delete static_cast<std::ifstream*>(stream_);
}

// One read call. gcount is below n only at the end of the file.
size_t InputFile::read(std::uint8_t* out, size_t n)
{
    auto* in = static_cast<std::ifstream*>(stream_);
    in->read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in->gcount());
}

// Links are not followed here; the given path is the target.
std::string saveTarget(const std::string& path)
{
    return path;
}

bool pathExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(toPath(path), ec);
}

// Only a folder is rejected here; a missing file passes.
void checkWritable(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(toPath(path), ec))
        throw cannotWrite(path, "it is a folder");
}

void removeStaleTemporaries(const std::string& path)
{
    (void)path;
}

void replaceFileAtomically(const std::string& path, std::span<const std::vector<std::uint8_t>> parts)
{
    namespace fs = std::filesystem;
    // The temporary goes in the target's folder so that the rename stays within one volume.
    const fs::path temp = toPath(folderOf(path)) / tempName();
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        bool ok = static_cast<bool>(out);
        for (const auto& bytes : parts)
            ok = ok
                && out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // On any failed write or flush the partial temporary is removed before the throw.
        if (!ok || !out.flush()) {
            std::error_code ec;
            fs::remove(temp, ec);
            throw cannotWrite(path, "the file cannot be written");
        }
    }
    std::error_code ec;
    // std::filesystem::rename replaces an existing target; on failure the temporary is removed and
    // the system message is reported.
    fs::rename(temp, toPath(path), ec);
    if (ec) {
        std::error_code ignore;
        fs::remove(temp, ignore);
        throw cannotWrite(path, ec.message());
    }
}
#endif

} // namespace kovanor::common
