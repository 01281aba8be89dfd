/*
 * Holds two fixed tables: the section families in radio-group order, each with its block row and
 * the kind, unit, note and material a click sets; and the block first rows in workbook order. Both
 * are function-local statics, built on first call and returned by reference.
 */
#include "catalogue/Families.h"

#include "spec/RowKinds.h"

namespace kovanor::catalogue {

const std::array<Family, kFamilyCount>& families()
{
    // IPN carries the same note as UPN; tables made with it hold that text.
    static const std::array<Family, kFamilyCount> list { {
        { "Арм.", 0, spec::RowKind::Profile, "mm", "", "B500" },
        { "Болтове", 11, spec::RowKind::Bolts, "mm", "", "class 8.8" },
        { "Гайки", 22, spec::RowKind::Pieces, "pcs", "", "class 8.8" },
        { "Шайби", 33, spec::RowKind::Pieces, "pcs", "", "class 8.8" },
        { "HEA", 44, spec::RowKind::Profile, "mm", "2T HE EN 53-62", "S235" },
        { "HEB", 69, spec::RowKind::Profile, "mm", "2T HE EN 53-62", "S235" },
        { "UPE", 177, spec::RowKind::Profile, "mm", "[ UPE EN 1026-2", "S235" },
        { "IPN", 138, spec::RowKind::Profile, "mm", "[ UPN EN 1026-1", "S235" },
        { "IPE", 119, spec::RowKind::Profile, "mm", "2T IPE EN 89", "S235" },
        { "SHS", 275, spec::RowKind::Profile, "mm", "[] EN 10210-2", "S235" },
        { "RHS", 423, spec::RowKind::Profile, "mm", "[] EN 10210-2", "S235" },
        { "Pipe", 587, spec::RowKind::Profile, "mm", "O Pipe 10216-1/2", "S235" },
        { "L", 192, spec::RowKind::Profile, "mm", "L EN 10056-1", "S235" },
        { "UPN", 160, spec::RowKind::Profile, "mm", "[ UPN EN 1026-1", "S235" },
        { "HEM", 94, spec::RowKind::Profile, "mm", "2T HE EN 53-62", "S235" },
        { "Дърво", 826, spec::RowKind::Wood, "m3", "", "" },
        { "Бетон", 852, spec::RowKind::Concrete, "m3", "", "C25/30" },
    } };
    return list;
}

const std::array<int, kFamilyCount>& blockFirstRows()
{
    // These must ascend: familyItemOfRow keeps the last first row not above a row, and
    // layOutCatalogue checks each block against the next entry. The last entry equals
    // kLastFamilyFirstRow.
    static const std::array<int, kFamilyCount> rows { 0, 11, 22, 33, 44, 69, 94, 119, 138, 160, 177, 192, 275, 423, 587,
        826, 852 };
    return rows;
}

} // namespace kovanor::catalogue
