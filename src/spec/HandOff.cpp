#include "spec/HandOff.h"

#include "spec/Columns.h"
#include "spec/SpecTable.h"

namespace kovanor::spec {

namespace {

// Append one blank row at the end, then make column 1 of the row below the
// target the current cell; after the append that row always exists.
void appendAndMove(SpecTable& table, int target)
{
    table.appendRow();
    table.setCurrent(Col::Position, target + 1);
}

}  // namespace

int handOffTestColumn(HandOffVariant variant)
{
    return variant == HandOffVariant::Calculator ? Col::Description : Col::Kind;
}

HandOffResult handOff(SpecTable& table, HandOffVariant variant, const Confirm& confirm, const RowWriter& write)
{
    const int target = table.currentRow();
    if (table.cell(handOffTestColumn(variant), target).empty()) {
        write(table, target, false);
        appendAndMove(table, target);
        return HandOffResult::WroteBlankRow;
    }
    if (!confirm(kOverwriteQuestion)) {
        if (variant == HandOffVariant::Resin)
            appendAndMove(table, target);
        return HandOffResult::Declined;
    }
    write(table, target, true);
    if (variant != HandOffVariant::DirectRow)
        appendAndMove(table, target);
    return HandOffResult::Overwrote;
}

}  // namespace kovanor::spec
