/*
 * Sets the fixed look of the bill of materials: header texts of rows 0 and 1 in Bulgarian or
 * English come from one table of cells, the two grouped headers are merged, columns get widths,
 * alignment and pick-lists. Both newTable and initialiseTable write the headers before the
 * standard widths; newTable does this only after a Yes, inside the callback it passes to
 * resetWith.
 */
#include "spec/Headers.h"

#include "spec/RowKinds.h"
#include "spec/SpecTable.h"

#include <array>

namespace kovanor::spec {

namespace {

// One header cell at (col, row) with its Bulgarian and English texts, both string literals.
struct HeaderCell {
    int col;
    int row;
    const char* bg;
    const char* en;
};

// Row 1 of columns 0, 1, 3, 4, 9, 10 and 11 is never written. Column 3's
// English header starts with a Cyrillic capital Em, and "Lenght" is spelled
// so: files written by earlier versions carry exactly these texts.
constexpr std::array<HeaderCell, 24> kHeaderCells { {
    { 0, 0, "Елем.", "Elem." },
    { 1, 0, "Поз.", "Pos." },
    { 2, 0, "Описание", "Description" },
    { 2, 1, "", "" },
    { 3, 0, "Мярка", "Мeasure" },
    { 4, 0, "Брой", "pcs" },
    { 5, 0, "Тегло [kg]", "Weight [kg]" },
    { 5, 1, "kg/m", "kg/m" },
    { 6, 1, "Един.", "Single" },
    { 7, 1, "Общо", "Total" },
    { 8, 1, "За 1ел.", "for 1el." },
    { 9, 0, "Забележка", "Note" },
    { 10, 0, "Материал", "Material" },
    { 11, 0, "Вид", "Type" },
    { 12, 0, "Височина", "height" },
    { 12, 1, "мм", "mm" },
    { 13, 0, "Ширина", "width" },
    { 13, 1, "мм", "mm" },
    { 14, 0, "Дължина", "Lenght" },
    { 14, 1, "мм", "mm" },
    { 15, 0, "Боя [m2]", "Paint [m2]" },
    { 15, 1, "Един.", "Single" },
    { 16, 1, "Общо", "Total" },
    { 17, 1, "за 1ел.", "for 1el." },
} };

const std::vector<std::string> kNoteItems {
    " ",
    "Cutting",
    "by detail",
    "[] EN 10210-2",
    "L EN 10056-1",
    "2T EN IPN 1025-1",
    "2T IPE EN 89",
    "2T HE EN 53-62",
    "[ UPN EN 1026-1",
    "[ UPE EN 1026-2",
    "O Pipe 10216-1/2",
    "O Pipe 10217-1/2 Weld",
    "Galvanized",
};

const std::vector<std::string> kMaterialItems {
    " ",
    "S235",
    "S275",
    "S355",
    "316L",
    "Galvanized",
    "class 5.8",
    "class 8.8",
    "class 10.9",
    "AI",
    "AIII",
    "B500",
    "B500A",
    "B500B",
    "C16/20",
    "C20/25",
    "C25/30",
    "C30/37",
    "B15",
    "B20",
    "B25",
    "B30",
    "B35",
};

// The leading empty item lets a row's kind be picked back to empty, which calculation leaves
// untouched.
const std::vector<std::string> kKindItems {
    "",
    RowKind::Profile,
    RowKind::Plate,
    RowKind::Pieces,
    RowKind::Bolts,
    RowKind::Other,
    RowKind::Custom,
    RowKind::Custom1,
    RowKind::Wood,
    RowKind::Concrete,
    RowKind::Anchors,
};

// Returned for columns without a list, so dropDownItems can always hand back a reference to a
// lasting object.
const std::vector<std::string> kNoItems;

} // namespace

void writeHeaders(SpecTable& table, Language language, HeaderOccasion occasion)
{
    for (const auto& h : kHeaderCells) {
        // Cells past the table's column count are skipped, so a narrower table gets only the
        // headers that fit; the merges below likewise need all 18 columns.
        if (h.col >= table.colCount())
            continue;
        std::string text = language == Language::BG ? h.bg : h.en;
        // Only this one writing differs: "За 1 ел." with a space instead of the table's "За 1ел.".
        if (language == Language::BG && occasion == HeaderOccasion::StartUp && h.col == 8 && h.row == 1)
            text = "За 1 ел.";
        table.setCell(h.col, h.row, std::move(text));
    }
    if (table.colCount() >= kColumnCount) {
        // Arguments are column, row, column span, row span: columns 5..8 and 15..17 of row 0
        // become one header cell each.
        table.merge(5, 0, 4, 1);
        table.merge(15, 0, 3, 1);
    }
}

const std::vector<int>& standardWidths()
{
    // Built once on first call; the 18 values add up to 1386.
    static const std::vector<int> w { 39, 42, 270, 65, 57, 60, 52, 64, 65, 114, 78, 71, 71, 71, 63, 62, 58, 84 };
    return w;
}

const std::vector<int>& designWidths()
{
    static const std::vector<int> w = [] {
        // A copy of the standard widths with three columns changed, e.g. column 2 narrowed from
        // 270 to 218.
        auto d = standardWidths();
        d[2] = 218;
        d[6] = 62;
        d[17] = 123;
        return d;
    }();
    return w;
}

void applyStandardWidths(SpecTable& table)
{
    table.setColumnWidths(standardWidths());
}

Align columnAlignment(int col)
{
    return col == Col::Description ? Align::Left : Align::Center;
}

bool hasDropDownList(int col)
{
    return col == Col::Note || col == Col::Material || col == Col::Kind;
}

const std::vector<std::string>& dropDownItems(int col)
{
    switch (col) {
    case Col::Note:
        return kNoteItems;
    case Col::Material:
        return kMaterialItems;
    case Col::Kind:
        return kKindItems;
    default:
        return kNoItems;
    }
}

bool newTable(SpecTable& table, Language language, const Confirm& confirm)
{
    // On No the table is left exactly as it was.
    if (!confirm(kNewTableQuestion))
        return false;
    table.resetWith([&] {
        table.clear();
        writeHeaders(table, language, HeaderOccasion::Later);
        applyStandardWidths(table);
    });
    return true;
}

void initialiseTable(SpecTable& table)
{
    // Always Bulgarian with the start-up wording of cell (8, 1).
    writeHeaders(table, Language::BG, HeaderOccasion::StartUp);
    applyStandardWidths(table);
}

} // namespace kovanor::spec
