#pragma once

#include <string>
#include <string_view>

namespace kovanor::catalogue {

class CatalogueGrid;

// A designation or a query as the catalogue search compares them: without
// blanks, in capitals, and with each Cyrillic letter that looks like a Latin
// one (А, В, Е, К, М, Н, О, Р, С, Т, У, Х, Ѕ, І, Ј, in either case) written as
// that Latin letter, and the multiplication sign as X. "НЕА 300" (Cyrillic)
// and "hea300" both give "HEA300".
std::string searchKey(std::string_view text);

// Whether the designation holds the query, compared by their search keys.
// An empty query (or one of blanks only) matches nothing.
bool matchesSearch(std::string_view designation, std::string_view query);

enum class SearchDirection { Forward, Backward };

// The first row after `from` (before it, going backward) whose designation
// (column 0) matches the query, going round the end of the catalogue; `from`
// itself comes last. From -1 forward, the search starts at row 0. -1 when no
// row matches.
int findCatalogueRow(
    const CatalogueGrid& grid, std::string_view query, int from, SearchDirection direction = SearchDirection::Forward);

// The item of the section radio group whose family's block holds the row;
// -1 for a row before the first block.
int familyItemOfRow(int row);

} // namespace kovanor::catalogue
