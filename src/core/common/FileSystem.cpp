/*
 * Wraps the operating system's file calls for reading and saving a workbook, with a POSIX and a
 * Windows build of the same functions chosen by _WIN32. A caller resolves the path with saveTarget
 * first, because replaceFileAtomically renames over exactly the path it is given; checkWritable
 * and removeStaleTemporaries are separate steps it may take before that. A save writes a uniquely
 * named temporary file beside the target and renames it over the target. InputFile checks the kind
 * of file, records the size at open and reads until the count is met or the file ends. Every
 * failure becomes a FileError built by cannotRead or cannotWrite, so messages start alike on both
 * systems.
 */
#include "common/FileSystem.h"

#include "common/Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#ifdef _WIN32
#include <algorithm>
#include <chrono>
#include <filesystem>
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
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
    // Gives for example: Cannot read "book.xlsx": it is a folder, not a file.
    return FileError("Cannot read " + quoted(path) + ": " + why);
}

FileError cannotWrite(const std::string& path, const std::string& why)
{
    return FileError("Cannot write " + quoted(path) + ": " + why);
}

// Both '/' and '\\' count as separators on either system: "docs/a.xlsx" gives "docs", "a.xlsx"
// gives ".", and "/a.xlsx" gives "/", not an empty folder.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Two 32-bit random values, eight hex digits each, stand between the prefix and the suffix; a name
// that already exists is handled by the callers' retry on exclusive creation.
std::string tempName()
{
    std::random_device rd;
    char name[64];
    std::snprintf(name, sizeof name, "%s%08x%08x%s", kTempPrefix, static_cast<unsigned>(rd()),
        static_cast<unsigned>(rd()), kTempSuffix);
    return name;
}

[[maybe_unused]] bool isOurTemporary(const std::string& name)
{
    const std::string prefix = kTempPrefix, suffix = kTempSuffix;
    // The name must be strictly longer than prefix and suffix together, so the prefix and suffix
    // alone, with nothing between them, do not match.
    return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0
        && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

#ifndef _WIN32
// ---- POSIX ---------------------------------------------------------------

InputFile::InputFile(const std::string& path)
    : path_(path)
{
    struct stat st { };
    // Checking the kind of file before opening it means a FIFO is never opened and a folder gets
    // its own message.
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
    // The descriptor is checked again because the path may have been replaced between stat and
    // open; it is closed here because a constructor that throws never runs the destructor.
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

// Restarts a read interrupted by a signal and stops short only at end of file: asking for 100
// bytes with 60 left returns 60.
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

std::string saveTarget(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st { };
        // A dangling link still passes lstat, so the loop reads it, and the missing name it points
        // to is returned on the next hop; a save then creates that file.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        // The link's length comes from st_size, with 255 when it reports 0; the extra byte lets a
        // completely filled buffer show that the text was cut.
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), buf.data(), buf.size());
        if (n < 0)
            throw cannotWrite(path, std::strerror(errno));
        if (static_cast<size_t>(n) >= buf.size())
            continue; // the link changed under us: look again
        std::string next(buf.data(), static_cast<size_t>(n));
        // A relative link is taken from the link's own folder: "/data/a.xlsx" pointing to
        // "b/c.xlsx" becomes "/data/b/c.xlsx".
        if (!next.empty() && next[0] != '/')
            next = folderOf(current) + "/" + next;
        current = next;
    }
    // Forty hops without reaching a non-link ends the search, which also stops a loop of links.
    throw cannotWrite(path, "too many levels of symbolic links");
}

bool pathExists(const std::string& path)
{
    struct stat st { };
    // stat follows links, so a dangling link counts as absent.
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

void removeStaleTemporaries(const std::string& path)
{
    const std::string folder = folderOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    // A folder that cannot be listed is skipped silently, and a failed unlink is ignored too.
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isOurTemporary(name))
            continue;
        const std::string full = folder + "/" + name;
        struct stat st { };
        // lstat keeps a link named like a temporary from being followed or removed. The test is
        // strict: a file last written 3601 seconds ago goes, one written 3600 seconds ago stays.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleTempSeconds)
            ::unlink(full.c_str());
    }
    ::closedir(dir);
}

void replaceFileAtomically(const std::string& path, std::span<const std::vector<std::uint8_t>> parts)
{
    const std::string folder = folderOf(path);
    struct stat old { };
    // The old file's owner and mode are read before anything is written, to be copied onto the new
    // file.
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    std::string temp;
    int fd = -1;
    // The temporary goes in the target's folder so the rename stays within one file system. O_EXCL
    // never overwrites an existing file. Only EEXIST tries another name, twenty at most; any other
    // error stops at once and its errno is reported.
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        temp = folder + "/" + tempName();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw cannotWrite(path, std::strerror(errno));
    // The caller evaluates errno as the argument before the body runs, so close and unlink cannot
    // change the code that is reported.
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
            // A write that returns 0 is reported as a full disk, so the loop cannot spin forever.
            if (n <= 0)
                throw fail(n < 0 ? errno : ENOSPC);
            done += static_cast<size_t>(n);
        }
    }
    if (replacing) {
        // The owner first: changing it may clear the set-id bits that the
        // mode then puts back. Only the administrator may give a file away,
        // so a failure there is expected and harmless.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)!::fchown(fd, old.st_uid, old.st_gid);
        // Masking with 07777 keeps the permission, set-id and sticky bits and drops the file-type
        // bits.
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            throw fail(errno);
    }
    // The data reaches the disk before the name points to it; a crash after the rename then leaves
    // the new contents, not an empty file.
    if (::fsync(fd) != 0)
        throw fail(errno);
    // close can report a delayed write failure; the temporary is removed and the target is left
    // untouched.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw cannotWrite(path, std::strerror(err));
    }
    // If the rename fails, the old file is still in place byte for byte and only the temporary is
    // removed.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw cannotWrite(path, std::strerror(err));
    }
}

#else
// ---- Windows -------------------------------------------------------------
// Paths are UTF-8 in the program and UTF-16 at every call (a Bulgarian
// user's folders have Cyrillic names, which the ANSI calls would turn into
// question marks).

namespace {

std::filesystem::path toPath(const std::string& utf8)
{
    // The bytes are reinterpreted as char8_t so the path reads them as UTF-8 whatever the code
    // page.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string toUtf8(const std::wstring& wide)
{
    const std::u8string s = std::filesystem::path(wide).u8string();
    return std::string(s.begin(), s.end());
}

// The text for an error code: the usual ones in the same words as on
// Linux, the others in the system's words, without the closing full stop.
std::string systemMessage(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "No such file or directory";
    case ERROR_ACCESS_DENIED:
        return "Permission denied";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    default:
        break;
    }
    // FormatMessageW allocates the text itself; LocalFree releases it. When no text comes back,
    // the message is "error " followed by the code in decimal.
    wchar_t* text = nullptr;
    const DWORD n
        = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = n ? std::wstring(text, n) : L"error " + std::to_wstring(code);
    LocalFree(text);
    // A system text ending in ".\r\n" loses all three characters, to match the Linux messages.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return toUtf8(message);
}

constexpr const char* kInUse = "the file is open in another program; close it there and save again (the file on the "
                               "disk is unchanged)";

// Whether another program holds the file open: Excel keeps the workbooks
// it has open locked, and a file with any open handle cannot be replaced by
// a rename. An open that shares nothing fails exactly then.
bool inUse(const std::wstring& path)
{
    // Share mode 0 fails with a sharing or lock violation exactly when another handle is open; any
    // other failure counts as not in use.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return false;
    }
    const DWORD err = GetLastError();
    return err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION;
}

FileError writeError(const std::string& path, DWORD code, const std::wstring& target)
{
    // Sharing and lock violations always mean the file is in use. Access denied is ambiguous, so
    // the target is probed before the in-use text is chosen.
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION
        || (code == ERROR_ACCESS_DENIED && inUse(target)))
        return cannotWrite(path, kInUse);
    return cannotWrite(path, systemMessage(code));
}

DWORD attributesOf(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str());
}

} // namespace

InputFile::InputFile(const std::string& path)
    : path_(path)
{
    const std::wstring wide = toPath(path).wstring();
    const DWORD attributes = attributesOf(wide);
    // When the attributes cannot be read, CreateFileW below reports the reason.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw cannotRead(path, "it is a folder, not a file");
    // Others may go on reading and writing the file while we read it, as
    // they may with any program that opens a file to look at it.
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw FileError("Cannot open file " + quoted(path) + ": " + systemMessage(GetLastError()));
    // The handle is closed here because the destructor does not run after the constructor throws.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        throw cannotRead(path, "it is a device or a pipe, not a file");
    }
    LARGE_INTEGER size {};
    if (!GetFileSizeEx(h, &size)) {
        const DWORD err = GetLastError();
        CloseHandle(h);
        throw cannotRead(path, systemMessage(err));
    }
    // The handle is stored only after every check has passed, so the object never holds a file it
    // refused.
    stream_ = h;
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

InputFile::~InputFile()
{
    if (stream_)
        CloseHandle(static_cast<HANDLE>(stream_));
}

size_t InputFile::read(std::uint8_t* out, size_t n)
{
    size_t done = 0;
    while (done < n) {
        // ReadFile takes a DWORD count, so large reads go in chunks of at most 2^30 bytes: 5 GiB
        // takes five calls.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(n - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(static_cast<HANDLE>(stream_), out + done, chunk, &got, nullptr))
            throw cannotRead(path_, systemMessage(GetLastError()));
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

std::string saveTarget(const std::string& path)
{
    // Symbolic links are rare on Windows but followed as on Linux, so that a
    // link stays a link.
    namespace fs = std::filesystem;
    fs::path current = toPath(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        // An error from symlink_status leaves a status that is not a link, so the current path is
        // returned as the target.
        if (!fs::is_symlink(fs::symlink_status(current, ec)))
            return toUtf8(current.wstring());
        fs::path next = fs::read_symlink(current, ec);
        if (ec)
            throw cannotWrite(path, ec.message());
        // A relative link is joined to the link's own folder, as on POSIX.
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    throw cannotWrite(path, "too many levels of symbolic links");
}

bool pathExists(const std::string& path)
{
    return attributesOf(toPath(path).wstring()) != INVALID_FILE_ATTRIBUTES;
}

void checkWritable(const std::string& path)
{
    const std::wstring wide = toPath(path).wstring();
    const DWORD attributes = attributesOf(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return; // a new file: the folder decides
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        throw cannotWrite(path, "it is a folder");
    // The read-only attribute (Properties > Read-only in Explorer).
    if (attributes & FILE_ATTRIBUTE_READONLY)
        throw cannotWrite(path, "the file is read-only");
    // The user's rights, and whether another program has the file locked:
    // asked before anything is written.
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw writeError(path, GetLastError(), wide);
    CloseHandle(h);
}

void removeStaleTemporaries(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = toPath(folderOf(path));
    const auto now = fs::file_time_type::clock::now();
    // An error while listing ends the loop. The entry count is not limited.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::u8string name8 = it->path().filename().u8string();
        if (!isOurTemporary(std::string(name8.begin(), name8.end())))
            continue;
        std::error_code statError;
        // is_regular_file follows links, so links are skipped with the separate is_symlink test.
        if (!it->is_regular_file(statError) || it->is_symlink(statError))
            continue;
        const auto written = fs::last_write_time(it->path(), statError);
        if (!statError && now - written > std::chrono::seconds(kStaleTempSeconds))
            DeleteFileW(it->path().c_str());
    }
}

void replaceFileAtomically(const std::string& path, std::span<const std::vector<std::uint8_t>> parts)
{
    const std::wstring target = toPath(path).wstring();
    const std::wstring folder = toPath(folderOf(path)).wstring();
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 20 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = (toPath(folderOf(path)) / toPath(tempName())).wstring();
        // No sharing: nobody reads a half-written file.
        h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only "already exists" tries another name; any other error stops the loop and is
        // reported.
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    if (h == INVALID_HANDLE_VALUE)
        throw cannotWrite(path, systemMessage(GetLastError()));
    auto fail = [&](DWORD err) {
        // Once the handle has been handed over for closing, h is invalid, so a failed close is not
        // closed twice.
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        DeleteFileW(temp.c_str());
        return cannotWrite(path, systemMessage(err));
    };
    for (const auto& bytes : parts) {
        size_t done = 0;
        while (done < bytes.size()) {
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
            DWORD written = 0;
            if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr))
                throw fail(GetLastError());
            // Zero bytes written is reported as a full disk, so the loop cannot spin.
            if (written == 0)
                throw fail(ERROR_DISK_FULL);
            done += written;
        }
    }
    if (!FlushFileBuffers(h))
        throw fail(GetLastError());
    // h is cleared before CloseHandle so that fail, if it runs, only deletes the temporary.
    const HANDLE written = h;
    h = INVALID_HANDLE_VALUE;
    if (!CloseHandle(written))
        throw fail(GetLastError());
    // The old file's attributes (hidden, archive...) stay with the name.
    const DWORD oldAttributes = attributesOf(target);
    // Only the hidden, archive and not-indexed bits are copied; read-only and the rest are not
    // carried over. A new file keeps the temporary's attributes.
    if (oldAttributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(temp.c_str(),
            oldAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
    // One rename replaces the old file: a reader sees the old file or the
    // new one, never a mix; WRITE_THROUGH returns once the rename is on the
    // disk.
    if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // The error is read before DeleteFileW can change it; writeError then probes the target to
        // tell a locked file from missing rights.
        const DWORD err = GetLastError();
        DeleteFileW(temp.c_str());
        throw writeError(path, err, target);
    }
}
#endif

} // namespace kovanor::common
