#pragma once

#include <stdexcept>

namespace kovanor::cli {

// Exit statuses of kovanor-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitDataError = 1; // a file that cannot be read or written, a value that is no number
inline constexpr int kExitUsageError = 2; // an unknown command, option, item or key; a missing argument

// A command line that does not say what to do. The message names the
// argument concerned.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file or data error found by the tool itself (the core's own errors
// pass through as they are). The message names the file and the cell or
// key concerned.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kovanor::cli
