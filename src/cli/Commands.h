#pragma once

#include <string>
#include <vector>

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

// The help texts: of the tool, and of one command (empty when there is no
// such command).
std::string toolHelp();
std::string commandHelp(const std::string& command);

// A CSV field, quoted as RFC 4180 does when it holds a comma, a quote or a
// line break.
std::string csvField(std::string_view text);

}  // namespace kovanor::cli
