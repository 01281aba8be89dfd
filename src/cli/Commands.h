#pragma once

#include "common/NumberText.h"

#include <string>
#include <vector>

namespace kovanor::spec {
class SpecTable;
}

namespace kovanor::cli {

// Each command takes the words after its name and returns the exit status;
// errors are thrown (UsageError, DataError, the core's errors) and turned
// into messages and statuses by main.
int runCalc(const std::vector<std::string>& words);
int runAdd(const std::vector<std::string>& words);
int runExport(const std::vector<std::string>& words);
int runDump(const std::vector<std::string>& words);
int runSummary(const std::vector<std::string>& words);
int runCutlist(const std::vector<std::string>& words);
std::string cutlistHelp();
int runReport(const std::vector<std::string>& words);

// The help texts: of the tool, and of one command (empty when there is no
// such command).
std::string toolHelp();
std::string commandHelp(const std::string& command);

// The export's format from --format or the file's extension: "xls"
// (also for any other extension), "xlsx" or "csv". checkExportFormat
// throws DataError when this build cannot write it.
struct Arguments;
std::string exportFormat(const Arguments& args, const std::string& out);
void checkExportFormat(const std::string& format);
// Writes the table in the format atomically.
void writeExport(
    const spec::SpecTable& table, const std::string& path, const std::string& format, common::DecimalSeparator sep);

// A CSV field, quoted as RFC 4180 does when it holds a comma, a quote or a
// line break.
std::string csvField(std::string_view text);

} // namespace kovanor::cli
