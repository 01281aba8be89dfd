#pragma once

#include "common/NumberText.h"
#include "cutlist/CutPlan.h"
#include "spec/Columns.h"

#include <map>
#include <string>
#include <vector>

namespace kovanor::spec {
class SpecTable;
}

// The cut list of a bill of materials: the item rows that have a
// designation and a length, grouped by designation, each group cut from its
// stock bars.
namespace kovanor::cutlist {

struct CutListSettings {
    CutSettings cut; // stock lengths (for every designation), kerf, trim, offcut, time
    // Stock lengths of one designation instead of cut.stock.
    std::map<std::string, std::vector<StockLength>> stockFor;
};

// One designation's pieces, as read from the table.
struct Group {
    std::string designation;
    std::vector<double> pieces; // mm, one entry per piece
    std::vector<int> pieceRows; // the table row of each piece
    double kgPerMetre = 0; // mean over the rows, weighted by their length
    double tableWeight = 0; // kg: column 7 of its rows as the table holds it
};

// A row left out of the cut list, and why.
struct Note {
    enum Kind { LengthNotPositive, CountNotPositive, CountNotWhole, CountTooLarge };
    int row = 0;
    Kind kind = LengthNotPositive;
};

inline constexpr long kMaxPiecesPerRow = 100'000;

// Rows of the kinds "Profile" (designation in column 12) and "Custom1",
// "Custom3" (the box, pipe and I-section windows' per-metre items; the
// description in column 2 names them); count in column 4, kg/m in column 5,
// length in mm in column 14. Other kinds are not cut. A length, count or
// kg/m that is not a number throws common::CellConversionError for its
// cell; a row with a length or count of 0 or less, a count that is not a
// whole number or one above kMaxPiecesPerRow is left out with a note.
struct Extraction {
    std::vector<Group> groups; // in the order of their first row
    std::vector<Note> notes;
};
Extraction extractGroups(const spec::SpecTable& table, common::DecimalSeparator sep);

struct GroupCut {
    Group group;
    std::vector<StockLength> stock; // the lengths this group was cut from
    CutPlan plan;
    double netLength = 0; // mm: the pieces placed in bars
    double orderedLength = 0; // mm: the bars
    double keptOffcuts = 0; // mm: offcuts of at least the smallest kept
    double waste = 0; // mm: ordered - net - kept (kerfs, trims, short offcuts)
    double wastePercent = 0; // of the ordered length
    double orderedWeight = 0; // kg: ordered length times kg/m
    // How many bars of each stock length (by index into stock) to order.
    std::vector<int> barsOf;
};

struct CutList {
    std::vector<GroupCut> groups;
    std::vector<Note> notes;
    // Over every group.
    int bars = 0;
    double netLength = 0, orderedLength = 0, keptOffcuts = 0, waste = 0, wastePercent = 0;
    double orderedWeight = 0, tableWeight = 0;
};

// Throws common::InputError for settings that cannot give a cut list.
CutList makeCutList(const spec::SpecTable& table, const CutListSettings& settings, common::DecimalSeparator sep);

// What a note says, in the given language, without its row.
std::string noteText(const Note& note, spec::Language language);

// "не се побира", the mark of a piece longer than every stock length, in
// either language; and the mark of a piece whose stock ran out.
inline constexpr const char* kTooLongText = "не се побира";
std::string noStockText(spec::Language language);

} // namespace kovanor::cutlist
