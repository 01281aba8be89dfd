/*
 * Runs the built kovanor-cli through the shell inside a test's temporary folder and collects its
 * exit status, standard output and standard error. The output streams go to dot-files in that
 * folder, which are read and then removed. Every word of the command is single-quoted, so spaces,
 * Cyrillic text and quotes reach the program as one argument each. readFileBytes and makeTempDir
 * serve the tests directly.
 */
#include "CliRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace kovanor::clitest {

namespace {

// Inside single quotes only the quote itself is special: it closes the quoting, adds an escaped
// quote and reopens, so "it's" becomes 'it'\''s'.
std::string shellQuoted(const std::string& word)
{
    std::string out = "'";
    for (char c : word) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

} // namespace

std::string readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string makeTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kovanor-cli-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

CliResult runCli(const std::string& dir, const std::vector<std::string>& args, const std::string& locale)
{
    const std::string out = dir + "/.stdout", err = dir + "/.stderr";
    std::string command
        = "cd " + shellQuoted(dir) + " && LC_ALL=" + shellQuoted(locale) + " " + shellQuoted(KOVANOR_CLI);
    for (const std::string& a : args)
        command += " " + shellQuoted(a);
    // Standard input comes from /dev/null, so any read of input gets end of file at once and
    // cannot wait.
    command += " >" + shellQuoted(out) + " 2>" + shellQuoted(err) + " </dev/null";
    const int raw = std::system(command.c_str());
    CliResult run;
    // A run ended by a signal has no exit status and is reported as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFileBytes(out);
    run.err = readFileBytes(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

} // namespace kovanor::clitest
