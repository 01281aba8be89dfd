#include "spec/RowWriters.h"

#include "spec/Columns.h"
#include "spec/RowKinds.h"
#include "spec/SpecTable.h"

namespace kovanor::spec {

namespace {

std::string doubledValue(const std::string& text, common::DecimalSeparator sep)
{
    const long double value = common::readNumber(text, sep);
    return common::formatNumber(static_cast<double>(value * 2), sep);
}

} // namespace

HandOffResult writeCatalogueRow(SpecTable& table, const CatalogueRow& item, const SectionDefaults& defaults,
    bool doubled, common::DecimalSeparator sep, const Confirm& confirm)
{
    return handOff(table, HandOffVariant::DirectRow, confirm, [&](SpecTable& t, int row, bool overwriting) {
        t.setCell(Col::Kind, row, defaults.kind);
        t.setCell(Col::Unit, row, defaults.unit);
        t.setCell(Col::Note, row, defaults.note);
        if (!overwriting)
            t.setCell(Col::Material, row, defaults.material);
        t.setCell(Col::HeightOrDesignation, row, item.designation);
        t.setCell(Col::PerUnit, row, doubled ? doubledValue(item.kgPerMetre, sep) : item.kgPerMetre);
        t.setCell(Col::Paint, row, doubled ? doubledValue(item.paintPerMetre, sep) : item.paintPerMetre);
        t.setCell(Col::Count, row, doubled ? "2" : "1");
        // A section row is one metre long until the user types its length;
        // counted pieces have none, timber lies flat until an angle is typed.
        const std::string kind(t.cell(Col::Kind, row));
        t.setCell(Col::Length, row, kind == RowKind::Pieces ? "" : "1000");
        t.setCell(Col::Width, row, kind == RowKind::Wood ? "0" : "");
    });
}

HandOffResult writePlate(SpecTable& table, const Confirm& confirm)
{
    return handOff(table, HandOffVariant::DirectRow, confirm, [](SpecTable& t, int row, bool /*overwriting*/) {
        t.setCell(Col::Kind, row, RowKind::Plate);
        t.setCell(Col::Unit, row, "mm");
        t.setCell(Col::HeightOrDesignation, row, "10"); // thickness, mm
        t.setCell(Col::Width, row, "100"); // mm
        t.setCell(Col::Count, row, "1");
        t.setCell(Col::Length, row, "200"); // mm
        t.setCell(Col::PerUnit, row, ""); // clears a weight left by an earlier item
    });
}

} // namespace kovanor::spec
