/*
 * Reads a specification table's item rows into groups of pieces by designation, then cuts each
 * group with planCuts and sums lengths, waste and weights per group and over the whole list.
 * extractGroups walks the rows once and parses each cell through number, so a bad cell throws with
 * its column and row; rows it skips are collected as notes. makeCutList checks every settings
 * variant before extracting, takes each group's stock from the overrides or the default, and moves
 * the group into its result. noteText and noStockText give the wording shown to the user in
 * Bulgarian or English.
 */
#include "cutlist/CutList.h"

#include "common/Errors.h"
#include "spec/Calculation.h"
#include "spec/SpecTable.h"

#include <cmath>
#include <unordered_map>

namespace kovanor::cutlist {

namespace {

using spec::Col::Count, spec::Col::Description, spec::Col::HeightOrDesignation, spec::Col::Kind, spec::Col::Length,
    spec::Col::PerUnit, spec::Col::Total;

// Strips spaces and tabs at both ends, and all-blank text gives an empty view: " ab\t" gives "ab".
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The column that names the item, or -1 when the kind is not cut.
int designationColumn(std::string_view kind)
{
    if (kind == "Profile")
        return HeightOrDesignation;
    if (kind == "Custom1" || kind == "Custom3")
        return Description;
    return -1;
}

// Parses one cell, turning a ConversionError into a CellConversionError that carries the cell
// text, column and row.
double number(const spec::SpecTable& table, int col, int row, common::DecimalSeparator sep)
{
    const std::string_view text = table.cell(col, row);
    try {
        return common::readNumber(text, sep);
    } catch (const common::ConversionError&) {
        throw common::CellConversionError(text, col, row);
    }
}

} // namespace

Extraction extractGroups(const spec::SpecTable& table, common::DecimalSeparator sep)
{
    Extraction out;
    std::unordered_map<std::string, size_t> index;
    std::vector<double> weightedKg; // per group: sum of kg/m x length of its pieces
    std::vector<double> lengthSum;
    // The last table row is not read. All three numbers of a cut row are parsed before any check,
    // so a non-numeric length, count or kg/m throws even in a row the checks below would skip.
    for (int row = spec::kFirstItemRow; row <= table.rowCount() - 2; ++row) {
        const int nameCol = designationColumn(table.cell(Kind, row));
        if (nameCol < 0)
            continue;
        const double length = number(table, Length, row, sep);
        const double count = number(table, Count, row, sep);
        const double kgPerMetre = number(table, PerUnit, row, sep);
        // Written as !(x > 0) so NaN is caught along with zero and negatives.
        if (!(length > 0)) {
            out.notes.push_back({ row, Note::LengthNotPositive });
            continue;
        }
        if (!(count > 0)) {
            out.notes.push_back({ row, Note::CountNotPositive });
            continue;
        }
        // The whole-number and upper-limit checks keep the int cast below exact and bound how many
        // entries one row can add.
        if (count != std::floor(count)) {
            out.notes.push_back({ row, Note::CountNotWhole });
            continue;
        }
        if (count > static_cast<double>(kMaxPiecesPerRow)) {
            out.notes.push_back({ row, Note::CountTooLarge });
            continue;
        }
        // Names are trimmed before keying, so designations that differ only in surrounding blanks
        // share a group.
        const std::string name(trimmed(table.cell(nameCol, row)));
        auto [it, added] = index.try_emplace(name, out.groups.size());
        if (added) {
            out.groups.push_back({ name, {}, {}, 0, 0 });
            weightedKg.push_back(0);
            lengthSum.push_back(0);
        }
        Group& g = out.groups[it->second];
        const int pieces = static_cast<int>(count);
        g.pieces.insert(g.pieces.end(), pieces, length);
        g.pieceRows.insert(g.pieceRows.end(), pieces, row);
        // The table's own weight is added as read, apart from the weight recomputed from kg/m.
        g.tableWeight += spec::columnSum(table, Total, row, row, sep);
        // kg/m is weighted by each row's total length: 2 × 1000 mm at 5 kg/m and 1 × 2000 mm at 8
        // kg/m give (10000 + 16000) / 4000 = 6.5 kg/m.
        weightedKg[it->second] += kgPerMetre * length * pieces;
        lengthSum[it->second] += length * pieces;
    }
    // lengthSum is positive for every group, because a group is created only by a row with a
    // positive length and at least one piece.
    for (size_t k = 0; k < out.groups.size(); ++k)
        out.groups[k].kgPerMetre = weightedKg[k] / lengthSum[k];
    return out;
}

CutList makeCutList(const spec::SpecTable& table, const CutListSettings& settings, common::DecimalSeparator sep)
{
    // The default settings, and the default combined with each override's stock, are checked up
    // front, so a bad override throws before any group is planned.
    checkSettings(settings.cut);
    for (const auto& [name, stock] : settings.stockFor) {
        CutSettings one = settings.cut;
        one.stock = stock;
        checkSettings(one);
    }
    Extraction extraction = extractGroups(table, sep);
    CutList list;
    list.notes = std::move(extraction.notes);
    for (Group& group : extraction.groups) {
        GroupCut cut;
        CutSettings cs = settings.cut;
        if (auto it = settings.stockFor.find(group.designation); it != settings.stockFor.end())
            cs.stock = it->second;
        cut.stock = cs.stock;
        // The plan's piece indices point into group.pieces, so the group is moved into cut only
        // after the sums below.
        cut.plan = planCuts(group.pieces, cs);
        cut.barsOf.assign(cs.stock.size(), 0);
        for (const Bar& bar : cut.plan.bars) {
            ++cut.barsOf[bar.stock];
            cut.orderedLength += bar.length;
            // An offcut is kept when it reaches minOffcut and is above zero, so with minOffcut 0
            // empty ends do not count. Pieces in tooLong or noStockLeft are in no bar and add
            // nothing to netLength.
            if (bar.offcut >= cs.minOffcut && bar.offcut > 0)
                cut.keptOffcuts += bar.offcut;
            for (int i : bar.pieces)
                cut.netLength += group.pieces[i];
        }
        // Waste is what is ordered but is neither a piece nor a kept offcut; kerfs and trims fall
        // into it.
        cut.waste = cut.orderedLength - cut.netLength - cut.keptOffcuts;
        cut.wastePercent = cut.orderedLength > 0 ? cut.waste / cut.orderedLength * 100 : 0;
        // Lengths are in mm, so dividing by 1000 gives the metres that kg/m needs.
        cut.orderedWeight = cut.orderedLength / 1000 * group.kgPerMetre;
        cut.group = std::move(group);

        list.bars += static_cast<int>(cut.plan.bars.size());
        list.netLength += cut.netLength;
        list.orderedLength += cut.orderedLength;
        list.keptOffcuts += cut.keptOffcuts;
        list.waste += cut.waste;
        list.orderedWeight += cut.orderedWeight;
        list.tableWeight += cut.group.tableWeight;
        list.groups.push_back(std::move(cut));
    }
    list.wastePercent = list.orderedLength > 0 ? list.waste / list.orderedLength * 100 : 0;
    return list;
}

// A value outside the four kinds gives an empty string.
std::string noteText(const Note& note, spec::Language language)
{
    const bool bg = language == spec::Language::BG;
    switch (note.kind) {
    case Note::LengthNotPositive:
        return bg ? "дължината не е по-голяма от 0: редът е пропуснат" : "the length is not above 0: row skipped";
    case Note::CountNotPositive:
        return bg ? "броят не е по-голям от 0: редът е пропуснат" : "the count is not above 0: row skipped";
    case Note::CountNotWhole:
        return bg ? "броят не е цяло число: редът е пропуснат" : "the count is not a whole number: row skipped";
    case Note::CountTooLarge:
        return bg ? "броят е над 100000: редът е пропуснат" : "the count is above 100000: row skipped";
    }
    return {};
}

std::string noStockText(spec::Language language)
{
    return language == spec::Language::BG ? "няма наличен прът" : "no stock bar left";
}

} // namespace kovanor::cutlist
