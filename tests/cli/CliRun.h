#pragma once

#include <string>
#include <vector>

namespace kovanor::clitest {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs kovanor-cli with the arguments in `dir` (the current folder of the
// process), LC_ALL=C unless another locale is given, and collects its exit
// status and output.
CliResult runCli(const std::string& dir, const std::vector<std::string>& args, const std::string& locale = "C");

std::string readFileBytes(const std::string& path);

// A fresh empty folder under the system's temporary folder.
std::string makeTempDir();

} // namespace kovanor::clitest
