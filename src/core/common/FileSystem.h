#pragma once

// Every call to the operating system's file system that saving and reading
// a workbook make, in one place. Paths are UTF-8. Failures throw FileError
// whose message names the file and the problem.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kovanor::common {

// A file opened for reading. Refuses a folder, a device, a pipe or anything
// else that is not a regular file before a byte is read.
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The size on the disk when the file was opened, in bytes.
    std::uint64_t size() const { return size_; }
    // Reads up to n bytes; fewer only at the end of the file.
    size_t read(std::uint8_t* out, size_t n);

private:
    std::string path_;
    std::uint64_t size_ = 0;
#ifdef _WIN32
    void* stream_ = nullptr; // the file's HANDLE
#else
    int fd_ = -1;
#endif
};

// The file that a save to `path` must replace: the path itself, or, when it
// is a symbolic link (or a chain of them), the file the link names, so that
// the link stays a link.
std::string saveTarget(const std::string& path);

// Whether a file or folder exists at the path, through links.
bool pathExists(const std::string& path);

// Refuses (FileError) a save over an existing file that the user may not
// write: one marked read-only (no write permission for anyone) or one that
// the user's rights do not allow writing.
void checkWritable(const std::string& path);

// The prefix and suffix of our temporary save files, so that one left by a
// killed save is recognised and removed by a later save in the same folder.
inline constexpr const char* kTempPrefix = ".kovanor-save-";
inline constexpr const char* kTempSuffix = ".tmp";
// A temporary file older than this (in seconds) is a leftover: no save takes
// that long.
inline constexpr long kStaleTempSeconds = 3600;

// Removes our temporary save files older than kStaleTempSeconds from the
// folder of `path`; others' files and fresh ones are left alone. Errors are
// ignored: cleaning up is a courtesy.
void removeStaleTemporaries(const std::string& path);

// Writes the parts one after the other to a temporary file in the folder
// of `path`, flushes it to the disk, gives it the permissions (and, where
// allowed, the owner) of the file it replaces, and renames it over `path`:
// the file is then either the old one byte for byte or the new one whole.
// `path` must be the final target (see saveTarget).
void replaceFileAtomically(const std::string& path, std::span<const std::vector<std::uint8_t>> parts);

} // namespace kovanor::common
