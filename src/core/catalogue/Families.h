#pragma once

#include "spec/RowKinds.h"

#include <array>
#include <string_view>

namespace kovanor::catalogue {

// A section family: its item of the section radio group, the grid row where
// its block begins in the catalogue workbook, and the four section defaults
// that a click on it sets.
struct Family {
    std::string_view item;
    int firstRow;
    std::string_view kind;
    std::string_view unit;
    std::string_view note;
    std::string_view material;
};

inline constexpr int kFamilyCount = 17;

// The 17 items in the order of the radio group (which is not the order of
// the blocks in the workbook).
const std::array<Family, kFamilyCount>& families();

// The first rows of the 17 blocks in workbook order, 0 (rebar) to 852
// (concrete); the last block runs to the end of the sheet.
const std::array<int, kFamilyCount>& blockFirstRows();

// The first row of the last block: the first stop of the two-step jump.
inline constexpr int kLastFamilyFirstRow = 852;

// The section defaults right after start-up, before any family is clicked.
struct SectionDefaults {
    std::string_view kind = spec::RowKind::Profile;
    std::string_view unit;
    std::string_view note;
    std::string_view material;
};

} // namespace kovanor::catalogue
