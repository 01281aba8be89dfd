/*
 * Resolves data file names against the current folder, then the program's folder, then an
 * install's share folder. The program folder is a process-wide setting that setProgramDir fills
 * and the one-argument findDataFile reads.
 */
#include "common/DataFiles.h"

#include <filesystem>
#include <system_error>

namespace kovanor::common {

namespace fs = std::filesystem;

namespace {

fs::path fromUtf8(std::string_view utf8)
{
    // Building the path from a u8string keeps UTF-8 names intact whatever the platform's native
    // path encoding.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string toUtf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool isFile(const fs::path& path)
{
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string& programDirSetting()
{
    static std::string dir;
    return dir;
}

} // namespace

std::string findDataFile(std::string_view name, const std::string& programDir)
{
    // A name that exists as given, relative to the current folder, wins; with no program folder
    // the name comes back unchanged.
    if (isFile(fromUtf8(name)) || programDir.empty())
        return std::string(name);
    const fs::path dir = fromUtf8(programDir);
    for (const fs::path& candidate : { dir / fromUtf8(name), dir / ".." / "share" / "kovanor" / fromUtf8(name) })
        if (isFile(candidate))
            return toUtf8(candidate.lexically_normal());
    return std::string(name);
}

std::string findDataFile(std::string_view name)
{
    return findDataFile(name, programDirSetting());
}

void setProgramDir(std::string utf8Dir)
{
    programDirSetting() = std::move(utf8Dir);
}

} // namespace kovanor::common
