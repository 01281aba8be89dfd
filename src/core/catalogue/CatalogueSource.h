#pragma once

#include "catalogue/CatalogueGrid.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kovanor::catalogue {

// One row of a family's source table: the three texts the catalogue shows
// (designation, kg per metre, paint m2 per metre) and the dimensions in mm
// they come from, by column name. A heading row (and a concrete class) has
// a designation only.
struct SourceRow {
    std::string designation;
    std::string kgPerMetre;
    std::string paintPerMetre;
    std::map<std::string, std::string> dimensions;

    bool hasValues() const { return !kgPerMetre.empty() || !paintPerMetre.empty(); }
};

// Parses a family source (CSV with a header line: designation, kg_m,
// paint_m2_m, then dimension columns). Empty dimension cells are left out.
// Throws std::runtime_error naming the line on a malformed row.
std::vector<SourceRow> parseFamilySource(std::string_view csv);

// Splits one CSV line into fields; double quotes may enclose a field.
std::vector<std::string> splitCsvLine(std::string_view line);

// Lays out the 17 families (in workbook order) as the catalogue grid: three
// columns, each family from its block's first row, blank rows filling a
// short block, the last family ending the sheet. Throws std::runtime_error
// when a family does not fit its block.
CatalogueGrid layOutCatalogue(const std::vector<std::vector<SourceRow>>& familiesInBlockOrder);

} // namespace kovanor::catalogue
