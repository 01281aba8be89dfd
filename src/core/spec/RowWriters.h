#pragma once

#include "common/NumberText.h"
#include "spec/HandOff.h"

#include <string>

namespace kovanor::spec {

class SpecTable;

// The texts of one catalogue row: designation, kg per metre, paint m2 per
// metre (columns 0, 1, 2 of the catalogue grid), as the grid holds them.
struct CatalogueRow {
    std::string designation;
    std::string kgPerMetre;
    std::string paintPerMetre;
};

// The four texts a section family sets and every catalogue row carries.
struct SectionDefaults {
    std::string kind;
    std::string unit;
    std::string note;
    std::string material;
};

// Writes a catalogue row with the section defaults into the current row of
// the table (direct row write). `doubled` ("Стоманени профили x2") doubles
// kg/m and paint/m, which are then converted, and writes a count of 2; a
// value that is not a number then throws ConversionError with the cells
// before it already written and no row appended. The material is written
// only into a blank row.
HandOffResult writeCatalogueRow(SpecTable& table, const CatalogueRow& item, const SectionDefaults& defaults,
    bool doubled, common::DecimalSeparator sep, const Confirm& confirm);

// Writes the default plate, 10 x 100 x 200 mm, one piece, into the current
// row (direct row write).
HandOffResult writePlate(SpecTable& table, const Confirm& confirm);

} // namespace kovanor::spec
