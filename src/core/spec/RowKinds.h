#pragma once

namespace kovanor::spec {

// The row kinds, the texts of column 11 that the calculation tells apart
// (compared exactly and case-sensitively).
namespace RowKind {
inline constexpr char Profile[] = "Profile"; // a catalogue section, per metre
inline constexpr char Plate[] = "Plate";
inline constexpr char Pieces[] = "Pieces"; // nuts, washers: counted
inline constexpr char Bolts[] = "Bolts";
inline constexpr char Other[] = "Other";
inline constexpr char Custom[] = "Custom"; // round plate and flange
inline constexpr char Custom1[] = "Custom1"; // box and pipe, per metre
inline constexpr char Custom2[] = "Custom2"; // rib
inline constexpr char Custom3[] = "Custom3"; // welded I-section, per metre
inline constexpr char Custom4[] = "Custom4"; // cone
inline constexpr char Custom5[] = "Custom5"; // prism
inline constexpr char Wood[] = "Wood";
inline constexpr char Concrete[] = "Concrete";
inline constexpr char Anchors[] = "Anchors";
} // namespace RowKind

} // namespace kovanor::spec
