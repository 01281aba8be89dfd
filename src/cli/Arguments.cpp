/*
 * Splits a command's words into positional arguments and options, and turns the common options
 * into a language and a decimal separator. parseArguments walks the words once. It uses the
 * OptionSpec to decide whether a name is a flag or takes a value, which comes either after '=' or
 * from the next word. localeSeparator adopts the environment's numeric locale just long enough to
 * read its decimal point.
 */
#include "cli/Arguments.h"

#include "cli/CliErrors.h"

#include <clocale>
#include <cstring>

namespace kovanor::cli {

std::optional<std::string> Arguments::option(const std::string& name) const
{
    // Returns a copy of the stored value, or nullopt when the option was not given.
    auto it = options.find(name);
    if (it == options.end())
        return std::nullopt;
    return it->second;
}

namespace {

// "-o" and "--output" are the same option.
std::string longName(const std::string& word)
{
    // A single-dash word other than -o maps to an empty name, which no OptionSpec lists, so "-x"
    // ends as an unknown option. "--lang=en" comes back as "lang=en" and is split by the caller.
    if (word == "-o" || word == "--output")
        return "o";
    if (word.rfind("--", 0) == 0)
        return word.substr(2);
    return {};
}

// Built piece by piece: GCC 12 warns wrongly (-Wrestrict) about a literal
// prefixed to a string here.
std::string quotedOption(const std::string& name)
{
    std::string text = "option '--";
    text.append(name).append("'");
    return text;
}

} // namespace

Arguments parseArguments(const std::vector<std::string>& words, const OptionSpec& spec)
{
    Arguments args;
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // An empty word, a lone "-" and any word after "--" are positional. For example, "-- -x"
        // keeps "-x" as an argument.
        if (optionsEnded || word.empty() || word[0] != '-' || word == "-") {
            args.positional.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Parsing continues after help, so an unknown option later in the words still throws.
        if (word == "-h" || word == "--help") {
            args.help = true;
            continue;
        }
        std::string name = longName(word);
        std::optional<std::string> value;
        // Splits at the first '=': "--lang=en" gives name "lang" and value "en". "-o=x" never gets
        // here with a name, since longName returns an empty name for it.
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (spec.flags.count(name)) {
            if (value)
                throw UsageError(quotedOption(name) + " takes no value");
            // A flag is stored as "1"; repeating it changes nothing.
            args.options.insert_or_assign(name, std::string(1, '1'));
        } else if (spec.withValue.count(name)) {
            if (!value) {
                // The next word is taken even if it starts with a dash: "-o --lang" sets o to
                // "--lang". A value option given as the final word throws.
                if (i + 1 >= words.size())
                    throw UsageError("option '" + word + "' needs a value");
                value = words[++i];
            }
            // A repeated option keeps its last value.
            args.options[name] = *value;
        } else {
            throw UsageError("unknown option '" + word + "'");
        }
    }
    return args;
}

spec::Language languageOption(const Arguments& args)
{
    const auto lang = args.option("lang");
    // A missing --lang means BG. Only the exact spellings bg, BG, en and EN are accepted, so "En"
    // is rejected.
    if (!lang || *lang == "bg" || *lang == "BG")
        return spec::Language::BG;
    if (*lang == "en" || *lang == "EN")
        return spec::Language::EN;
    throw UsageError("option '--lang': '" + *lang + "' is neither bg nor en");
}

common::DecimalSeparator separatorOption(const Arguments& args)
{
    const auto sep = args.option("decimal-separator");
    if (!sep)
        return localeSeparator();
    // Only the single characters "." and "," are accepted; anything else, including "", throws.
    if (*sep == "." || *sep == ",")
        return (*sep)[0];
    throw UsageError("option '--decimal-separator': '" + *sep + "' is neither '.' nor ','");
}

common::DecimalSeparator localeSeparator()
{
    // Asked once at the edge and the program's locale put back to "C", so
    // that nothing else in the process depends on the environment.
    common::DecimalSeparator sep = '.';
    // If the environment's locale cannot be set, '.' is kept. Any decimal point other than exactly
    // "," also yields '.'.
    if (std::setlocale(LC_NUMERIC, "")) {
        const char* point = std::localeconv()->decimal_point;
        if (point && std::strcmp(point, ",") == 0)
            sep = ',';
    }
    std::setlocale(LC_NUMERIC, "C");
    return sep;
}

} // namespace kovanor::cli
