#pragma once

#include "common/NumberText.h"
#include "spec/HandOff.h"
#include "spec/Headers.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovanor::spec {
class SpecTable;
}

namespace kovanor::cli {

// What an item needs to compute itself and hand its row to the table.
struct ItemRun {
    spec::SpecTable& table;
    spec::Language language;
    common::DecimalSeparator sep;
    spec::Confirm confirm;
    std::map<std::string, std::string> keys; // as given on the command line
    std::optional<std::string> cataloguePath;
    std::optional<std::string> anchorsPath;

    // The text of a key, or the window's start text when not given.
    std::string text(const std::string& key, const std::string& start) const;
    // A 0|1 key (a check box); throws UsageError for anything else.
    bool flag(const std::string& key, bool start) const;
};

// One item of `add`: its name, its keys in the order the window reads
// them (so that a conversion error can name its key), the hand-off variant
// that decides which column makes the target row occupied, and the code
// that computes the item and hands it off.
struct Item {
    std::string_view name;
    std::vector<std::string_view> keys;
    spec::HandOffVariant variant;
    std::function<void(ItemRun&)> add;
};

const std::vector<Item>& items();
const Item* findItem(std::string_view name);

} // namespace kovanor::cli
