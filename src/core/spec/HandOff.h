#pragma once

#include "spec/Headers.h"

#include <functional>
#include <string_view>

namespace kovanor::spec {

class SpecTable;

// How a writer of a row picks its target row (the current cell's row), asks
// before it overwrites, and keeps a blank row at the end of the table.
enum class HandOffVariant {
    Calculator, // test column 2; after Yes: write, append and move
    DirectRow, // test column 11; after Yes: write only
    Resin, // test column 11; after Yes: write, append, move; after No: append and move
};

enum class HandOffResult { WroteBlankRow, Overwrote, Declined };

inline constexpr std::string_view kOverwriteQuestion = "Overwrite row?";

// Writes the writer's cells into `row`. `overwriting` is true on the Yes
// path (the catalogue row write then leaves the material alone). It may
// throw: what it wrote stays written and no row is appended.
using RowWriter = std::function<void(SpecTable& table, int row, bool overwriting)>;

HandOffResult handOff(SpecTable& table, HandOffVariant variant, const Confirm& confirm, const RowWriter& write);

// The column whose emptiness decides whether the target row is blank.
int handOffTestColumn(HandOffVariant variant);

} // namespace kovanor::spec
