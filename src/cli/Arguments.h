#pragma once

#include "common/NumberText.h"
#include "spec/Columns.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kovanor::cli {

// The words after the command: positional arguments in order, and options
// (`-o OUT`, `--lang en`, `--lang=en`, `--timings`). Options may stand
// anywhere; "--" ends them.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options; // by long name, without dashes
    bool help = false;

    bool has(const std::string& name) const { return options.count(name) != 0; }
    std::optional<std::string> option(const std::string& name) const;
};

// What a command accepts: options that take a value and flags that do not,
// by long name; "o" is also written "-o" and "output" "--output".
struct OptionSpec {
    std::set<std::string> withValue;
    std::set<std::string> flags;
};

// Throws UsageError naming an unknown option or one without its value.
Arguments parseArguments(const std::vector<std::string>& words, const OptionSpec& spec);

// The common options: --lang bg|en (BG when absent), --decimal-separator
// '.' or ',' (the locale's when absent).
spec::Language languageOption(const Arguments& args);
common::DecimalSeparator separatorOption(const Arguments& args);

// The decimal separator of the user's locale (LC_ALL, LC_NUMERIC, LANG).
common::DecimalSeparator localeSeparator();

} // namespace kovanor::cli
