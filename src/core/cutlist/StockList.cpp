/*
 * Parses and prints stock lists, written as items LENGTH[xCOUNT][@PRICE], and overrides for single
 * designations, written as DESIGNATION=LENGTHS entries separated by '|'. parseStockOverrides
 * passes each right-hand side to parseStockList, which splits the items and passes each to
 * parseItem; formatStockList writes the same item layout back. Malformed input throws
 * common::InputError quoting the item or entry.
 */
#include "cutlist/StockList.h"

#include "common/Errors.h"

#include <cmath>

namespace kovanor::cutlist {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

StockLength parseItem(std::string_view item, common::DecimalSeparator sep)
{
    const std::string quoted = "stock length '" + std::string(item) + "'";
    auto number = [&](std::string_view part) {
        const auto value = common::tryReadNumber(part, sep);
        if (!value)
            throw common::InputError(quoted + " is not LENGTH[xCOUNT][@PRICE]");
        return *value;
    };
    std::optional<double> price;
    if (const auto at = item.find('@'); at != std::string_view::npos) {
        price = number(item.substr(at + 1));
        item = item.substr(0, at);
    }
    std::optional<int> limit;
    if (const auto x = item.find_first_of("xX"); x != std::string_view::npos) {
        const double count = number(item.substr(x + 1));
        // The count must be a whole number from 0 to 1000000, so the int cast is exact.
        if (count < 0 || count != std::floor(count) || count > 1e6)
            throw common::InputError(quoted + ": the number of bars must be a whole number from 0");
        limit = static_cast<int>(count);
        item = item.substr(0, x);
    }
    return StockLength(number(item), price, limit);
}

} // namespace

std::vector<StockLength> parseStockList(std::string_view text, common::DecimalSeparator sep)
{
    // When the comma is the decimal mark it cannot separate items, so only semicolon, space and
    // tab do.
    const std::string separators = sep == '.' ? ";, \t" : "; \t";
    std::vector<StockLength> stock;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find_first_of(separators, pos), text.size());
        // Empty items between adjacent separators are skipped, so "6000,  12000" gives two
        // lengths.
        if (end > pos)
            stock.push_back(parseItem(text.substr(pos, end - pos), sep));
        pos = end + 1;
    }
    if (stock.empty())
        throw common::InputError("no stock length given");
    return stock;
}

std::string formatStockList(const std::vector<StockLength>& stock, common::DecimalSeparator sep)
{
    std::string out;
    for (const StockLength& s : stock) {
        // Items are joined the way parseStockList splits them, with the count before the price, in
        // the layout that parseItem reads.
        if (!out.empty())
            out += sep == '.' ? ", " : "; ";
        out += common::formatNumber(s.length, sep);
        if (s.limit)
            out += "x" + std::to_string(*s.limit);
        if (s.pricePerMetre)
            out += "@" + common::formatNumber(*s.pricePerMetre, sep);
    }
    return out;
}

std::map<std::string, std::vector<StockLength>> parseStockOverrides(std::string_view text, common::DecimalSeparator sep)
{
    std::map<std::string, std::vector<StockLength>> out;
    size_t pos = 0;
    // The <= makes the text after the last '|' count as an entry too; blank entries are skipped,
    // and a designation given twice keeps its last list.
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('|', pos), text.size());
        const std::string_view entry = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        if (entry.empty())
            continue;
        const auto eq = entry.find('=');
        if (eq == std::string_view::npos || trimmed(entry.substr(0, eq)).empty())
            throw common::InputError("'" + std::string(entry) + "' is not DESIGNATION=LENGTHS");
        // The designation is trimmed, just as extractGroups trims the names it groups by.
        out[std::string(trimmed(entry.substr(0, eq)))] = parseStockList(entry.substr(eq + 1), sep);
    }
    return out;
}

} // namespace kovanor::cutlist
