/*
 * Implements the add command, which appends one item to a spec workbook from KEY=VALUE words.
 * runAdd loads the workbook, or starts a fresh table when the file does not exist, and points the
 * table at its last row. It then gives the item's add function an ItemRun holding the table,
 * language, separator, checked keys and a callback that refuses to overwrite. readKeys validates
 * every word before the item runs. keyOf maps a conversion error's text back to a key for the
 * message. The file is saved only after add succeeds, so any failure leaves the output untouched.
 */
#include "cli/Arguments.h"
#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/Items.h"
#include "cli/SpecIo.h"
#include "common/Errors.h"
#include "common/FileSystem.h"
#include "spec/Headers.h"
#include "spec/SpecTable.h"

#include <algorithm>
#include <iostream>
#include <map>

namespace kovanor::cli {

namespace {

// Each name gets a leading space, so "items:" followed by this reads as a space-separated list.
std::string itemNames()
{
    std::string names;
    for (const Item& item : items())
        names += " " + std::string(item.name);
    return names;
}

std::map<std::string, std::string> readKeys(const Item& item, const std::vector<std::string>& words)
{
    std::map<std::string, std::string> keys;
    for (const std::string& word : words) {
        // Rejects a word with no '=' and one that starts with '=', such as "=5". A value may be
        // empty: "d=" stores "".
        const auto eq = word.find('=');
        if (eq == std::string::npos || eq == 0)
            throw UsageError("add " + std::string(item.name) + ": '" + word + "' is not KEY=VALUE");
        const std::string key = word.substr(0, eq);
        if (std::find(item.keys.begin(), item.keys.end(), key) == item.keys.end()) {
            std::string known;
            for (std::string_view k : item.keys)
                known += " " + std::string(k);
            throw UsageError("item '" + std::string(item.name) + "' has no key '" + key + "'"
                + (known.empty() ? "; it takes none" : "; its keys:" + known));
        }
        // emplace fails on a repeated key, so "d=1 d=2" is an error rather than a case where the
        // last value wins.
        if (!keys.emplace(key, word.substr(eq + 1)).second)
            throw UsageError("add " + std::string(item.name) + ": key '" + key + "' given twice");
    }
    return keys;
}

// The key whose text the error quotes: the first, in the order the window
// reads its fields, that holds that text.
std::string keyOf(const Item& item, const ItemRun& run, const std::string& text)
{
    // Keys are searched in the item's declared order, so when two keys hold the same text the
    // first is named. When no key matches, the result is empty and the message names none.
    for (std::string_view k : item.keys) {
        const std::string key(k);
        if (run.keys.count(key) && run.keys.at(key) == text)
            return key;
    }
    return {};
}

} // namespace

int runAdd(const std::vector<std::string>& words)
{
    const Arguments args = parseArguments(words, { { "o", "lang", "decimal-separator", "catalogue", "anchors" }, {} });
    if (args.help) {
        std::cout << commandHelp("add");
        return kExitOk;
    }
    if (args.positional.empty())
        throw UsageError("add: SPEC.xls is missing");
    if (args.positional.size() < 2)
        throw UsageError("add: ITEM is missing; items:" + itemNames());
    const std::string path = args.positional[0];
    const Item* item = findItem(args.positional[1]);
    if (!item)
        throw UsageError("unknown item '" + args.positional[1] + "'; items:" + itemNames());
    // Without -o the input workbook is overwritten in place.
    const std::string out = args.option("o").value_or(path);
    const spec::Language language = languageOption(args);
    const common::DecimalSeparator sep = separatorOption(args);
    const std::vector<std::string> keyWords(args.positional.begin() + 2, args.positional.end());

    spec::SpecTable table;
    // For a new file, headers are rewritten only when the language is not BG.
    if (common::pathExists(path)) {
        loadSpec(table, path, sep);
    } else {
        spec::initialiseTable(table);
        if (language != spec::Language::BG)
            spec::writeHeaders(table, language);
    }
    // The target is the last row; no one is there to answer "Overwrite row?".
    const int target = table.rowCount() - 1;
    table.setCurrent(1, target);
    const int testColumn = spec::handOffTestColumn(item->variant);
    // Throwing here aborts the whole add when the item asks to overwrite. The message names the
    // non-blank cell that the item's variant tests, and the file is never saved.
    auto refuse = [&](std::string_view) -> bool {
        throw DataError(path + ": the last row is not blank: " + describeCell(testColumn, target) + " holds '"
            + std::string(table.cell(testColumn, target)) + "'; nothing written");
    };

    ItemRun run { table, language, sep, refuse, readKeys(*item, keyWords), args.option("catalogue"),
        args.option("anchors") };
    try {
        item->add(run);
    } catch (const common::ConversionError& e) {
        const std::string key = keyOf(*item, run, e.text());
        throw DataError("add " + std::string(item->name) + (key.empty() ? "" : ", key '" + key + "'") + ": " + e.what()
            + "; nothing written");
    } catch (const common::InputError& e) {
        throw DataError("add " + std::string(item->name) + ": " + e.what() + "; nothing written");
    }
    // Reached only when add returns normally; it writes to the -o path, or else to the input path.
    saveSpec(table, out, sep);
    return kExitOk;
}

} // namespace kovanor::cli
