#pragma once

namespace kovanor::spec {

// The 18 columns of the bill of materials.
namespace Col {
inline constexpr int Element = 0; // element mark, merged over an element's rows
inline constexpr int Position = 1; // position within the element
inline constexpr int Description = 2;
inline constexpr int Unit = 3;
inline constexpr int Count = 4; // pieces
inline constexpr int PerUnit = 5; // kg/m, or kg per piece
inline constexpr int Single = 6; // weight of one piece, kg
inline constexpr int Total = 7; // weight of the row, kg
inline constexpr int ElementWeight = 8; // weight of one element, kg
inline constexpr int Note = 9;
inline constexpr int Material = 10;
inline constexpr int Kind = 11;
inline constexpr int HeightOrDesignation = 12; // mm, or the designation of a catalogue item
inline constexpr int Width = 13; // mm
inline constexpr int Length = 14; // mm
inline constexpr int Paint = 15; // m2 per metre or per piece
inline constexpr int PaintTotal = 16; // m2 of the row
inline constexpr int ElementPaint = 17; // m2 of one element
} // namespace Col

inline constexpr int kColumnCount = 18;
inline constexpr int kHeaderRows = 2; // rows 0 and 1
inline constexpr int kFirstItemRow = 2;
inline constexpr int kDefaultRowHeight = 22; // pixels

enum class Language { BG, EN };

// The header language as the radio group's item index: 0 is Bulgarian, any
// other value English.
inline Language languageFromIndex(int index)
{
    return index == 0 ? Language::BG : Language::EN;
}

} // namespace kovanor::spec
