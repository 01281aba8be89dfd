#pragma once

#include "common/NumberText.h"
#include "cutlist/CutPlan.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Stock lengths as the user writes them: "12000, 6000x4@31.5" is 12 m bars
// without limit and four 6 m bars at 31.5 per metre.
namespace kovanor::cutlist {

// Items LENGTH[xCOUNT][@PRICE] separated by ';' or blanks, and also by ','
// when the decimal separator is '.'. Numbers are read in the locale's form.
// Throws common::InputError naming the item that is not of this form, and
// when there is no item.
std::vector<StockLength> parseStockList(std::string_view text, common::DecimalSeparator sep);

// The same list written back: items separated by "; " (", " with a
// decimal point).
std::string formatStockList(const std::vector<StockLength>& stock, common::DecimalSeparator sep);

// Per-designation lists, "HEA 200=6000,12000" separated by '|': the name
// is the text before the first '=', blanks around it dropped.
std::map<std::string, std::vector<StockLength>> parseStockOverrides(
    std::string_view text, common::DecimalSeparator sep);

} // namespace kovanor::cutlist
