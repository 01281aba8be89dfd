/*
 * Turns per-family CSV sources into the three-column catalogue grid. splitCsvLine breaks one line
 * into fields. parseFamilySource reads a header and then one SourceRow per data line.
 * layOutCatalogue writes each family's rows starting at its block's first row from blockFirstRows.
 */
#include "catalogue/CatalogueSource.h"

#include "catalogue/Families.h"

#include <stdexcept>

namespace kovanor::catalogue {

std::vector<std::string> splitCsvLine(std::string_view line)
{
    // Starting with one field means an empty line gives one empty field and each comma adds one,
    // so "a,,b" gives three fields.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote adds one quote character; a lone quote ends quoting
            // and is not kept, and a carriage return outside quotes is dropped.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back().push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back().push_back(c);
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c != '\r') {
            fields.back().push_back(c);
        }
    }
    return fields;
}

std::vector<SourceRow> parseFamilySource(std::string_view csv)
{
    std::vector<std::string> names;
    std::vector<SourceRow> rows;
    int lineNumber = 0;
    while (!csv.empty()) {
        const size_t end = csv.find('\n');
        std::string_view line = csv.substr(0, end);
        // A last line with no newline takes the rest of the text and empties csv, which ends the
        // loop.
        csv.remove_prefix(end == std::string_view::npos ? csv.size() : end + 1);
        ++lineNumber;
        // Blank lines are skipped but still counted, so error messages give the line's position in
        // the text.
        if (line.empty() || line == "\r")
            continue;
        auto fields = splitCsvLine(line);
        // The first non-blank line is the header; its field names key the dimension columns of
        // every later row.
        if (names.empty()) {
            if (fields.size() < 3 || fields[0] != "designation")
                throw std::runtime_error("line 1: the header must begin with designation,kg_m,paint_m2_m");
            names = std::move(fields);
            continue;
        }
        if (fields.size() != names.size())
            throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + std::to_string(fields.size())
                + " fields, the header has " + std::to_string(names.size()));
        // The first three fields are kept as text; fields from index 3 on go into dimensions under
        // their header name, empty ones left out.
        SourceRow row { fields[0], fields[1], fields[2], {} };
        for (size_t i = 3; i < fields.size(); ++i)
            if (!fields[i].empty())
                row.dimensions[names[i]] = fields[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

CatalogueGrid layOutCatalogue(const std::vector<std::vector<SourceRow>>& familiesInBlockOrder)
{
    const auto& firstRows = blockFirstRows();
    if (familiesInBlockOrder.size() != firstRows.size())
        throw std::runtime_error("the catalogue needs " + std::to_string(firstRows.size()) + " families, got "
            + std::to_string(familiesInBlockOrder.size()));
    // The sheet ends with the last family, for example 852 plus that family's row count.
    const int rowCount = firstRows.back() + static_cast<int>(familiesInBlockOrder.back().size());
    CatalogueGrid grid(3, rowCount);
    for (size_t f = 0; f < firstRows.size(); ++f) {
        const auto& rows = familiesInBlockOrder[f];
        const int first = firstRows[f];
        // Every family but the last must end at or before the next block's first row: a family at
        // row 0 with 12 rows overruns the block that starts at 11. Unused rows of a block stay
        // empty.
        if (f + 1 < firstRows.size() && first + static_cast<int>(rows.size()) > firstRows[f + 1])
            throw std::runtime_error("family " + std::to_string(f + 1) + " has " + std::to_string(rows.size())
                + " rows; its block holds " + std::to_string(firstRows[f + 1] - first));
        for (size_t i = 0; i < rows.size(); ++i) {
            const int r = first + static_cast<int>(i);
            grid.setCell(0, r, rows[i].designation);
            grid.setCell(1, r, rows[i].kgPerMetre);
            grid.setCell(2, r, rows[i].paintPerMetre);
        }
    }
    return grid;
}

} // namespace kovanor::catalogue
