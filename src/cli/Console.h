#pragma once

#include <string>
#include <vector>

namespace kovanor::cli {

// The folder of the running program (UTF-8), or empty when the system does
// not say.
std::string programDirectory();

#ifdef _WIN32
// The command line as Windows gives it (UTF-16), as the UTF-8 words the
// program works with, the program's name left out.
std::vector<std::string> utf8Arguments(int argc, wchar_t** argv);

// Makes std::cout and std::cerr show UTF-8 text correctly: a console gets
// it as UTF-16 through WriteConsoleW; a pipe or a file gets the UTF-8 bytes
// as they are.
void prepareConsole();
#endif

} // namespace kovanor::cli
