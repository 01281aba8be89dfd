// kovanor-cli: the bill of materials without the window.
#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "common/DataFiles.h"
#include "common/Errors.h"

#include <exception>
#include <iostream>
#include <map>
#include <new>
#include <string>
#include <vector>

using namespace kovanor;

namespace {

using Runner = int (*)(const std::vector<std::string>&);

// The command table, built once on the first call and kept as a function-local static. run looks
// names up by exact, case-sensitive match, so "Calc" counts as an unknown command.
const std::map<std::string, Runner>& commands()
{
    static const std::map<std::string, Runner> list {
        { "calc", cli::runCalc },
        { "add", cli::runAdd },
        { "export", cli::runExport },
        { "dump", cli::runDump },
        { "summary", cli::runSummary },
        { "report", cli::runReport },
        { "cutlist", cli::runCutlist },
    };
    return list;
}

// Prints the message and a hint to the help. With a command known the hint names it, as "Try
// 'kovanor-cli add --help'."; an empty command gives the tool-wide hint. Always returns the usage
// exit code.
int usage(const std::string& message, const std::string& command)
{
    std::cerr << "kovanor-cli: " << message << "\n"
              << "Try 'kovanor-cli " << (command.empty() ? "" : command + " ") << "--help'.\n";
    return cli::kExitUsageError;
}

// The exit for faults in data, files or memory rather than on the command line, so no help hint is
// printed.
int failure(const std::string& message)
{
    std::cerr << "kovanor-cli: " << message << "\n";
    return cli::kExitDataError;
}

int run(std::vector<std::string> words)
{
    if (words.empty())
        return usage("no command given", "");
    const std::string command = words.front();
    // "help add" prints the help of add. When commandHelp gives empty text for a topic, the
    // tool-wide help is printed instead. Help always ends with the success code.
    if (command == "-h" || command == "--help" || command == "help") {
        const std::string topic = words.size() > 1 ? cli::commandHelp(words[1]) : std::string();
        std::cout << (topic.empty() ? cli::toolHelp() : topic);
        return cli::kExitOk;
    }
    const auto it = commands().find(command);
    if (it == commands().end())
        return usage("unknown command '" + command + "'", "");
    // The command name is dropped so that each runner sees only its own words.
    words.erase(words.begin());

    try {
        // UsageError is caught first so that it gets the help hint, and std::bad_alloc before
        // std::exception so that it gets its fixed message.
        return it->second(words);
    } catch (const cli::UsageError& e) {
        return usage(e.what(), command);
    } catch (const std::bad_alloc&) {
        return failure("out of memory");
    } catch (const std::exception& e) {
        // DataError, FileError, ConversionError, InputError, LimitError: each
        // message already names the file and the cell or key.
        return failure(e.what());
    }
}

} // namespace

#ifdef _WIN32
// Windows gives the arguments as UTF-16: a path in Cyrillic letters arrives
// whole, not through the ANSI code page.
int wmain(int argc, wchar_t** argv)
{
    cli::prepareConsole();
    // The program folder is set before run, so it is already known when any command starts.
    common::setProgramDir(cli::programDirectory());
    const int status = run(cli::utf8Arguments(argc, argv));
    std::cout.flush();
    std::cerr.flush();
    return status;
}
#else
int main(int argc, char** argv)
{
    common::setProgramDir(cli::programDirectory());
    // argv[0] is skipped, and the other arguments pass on as the bytes given, with no conversion.
    return run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
