#pragma once

#include <string>
#include <string_view>

namespace kovanor::common {

// The workbooks the program reads by their bare names ("kovanor-data.xls",
// "kovanor-anchors.xls") are looked for in the current folder first, as
// always; then beside the program; then in the data folder of an install
// (<prefix>/share/kovanor for <prefix>/bin/kovanor). The first folder that
// has the file gives its path; when none has it, the bare name is returned,
// so that the error names the file the user knows.
std::string findDataFile(std::string_view name, const std::string& programDir);

// The same with the program's folder set at start-up (empty: the current
// folder only).
std::string findDataFile(std::string_view name);
void setProgramDir(std::string utf8Dir);

} // namespace kovanor::common
