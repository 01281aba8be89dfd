/*
 * Walks the item rows from kFirstItemRow to the row before the totals row, skips blank rows and
 * rows holding only old totals, and feeds each row's weight and paint into three Grouping
 * accumulators keyed by material, kind and element mark. The grand totals come from itemColumnSum
 * over the same range, not from the per-row sums, so they match what the calculation writes into
 * the last row.
 */
#include "spec/Summary.h"

#include "spec/Calculation.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"

#include <map>

namespace kovanor::spec {

namespace {

// A cell that holds only spaces is not empty, so such a row is not blank.
bool isBlankRow(const SpecTable& table, int row)
{
    for (int c = 0; c < table.colCount(); ++c)
        if (!table.isCellEmpty(c, row))
            return false;
    return true;
}

// Sums in extended precision, as the column sum does, then stored as double.
class Grouping {
public:
    // The first time a key is seen it takes the next slot in sums_, so groups keep the order of
    // first appearance: keys S235, S355, S235 give two groups, S235 first with two rows.
    void add(const std::string& key, long double weight, long double paint)
    {
        auto [it, added] = index_.try_emplace(key, sums_.size());
        if (added)
            sums_.push_back({ key, 0, 0, 0 });
        Sum& s = sums_[it->second];
        s.weight += weight;
        s.paint += paint;
        ++s.rows;
    }

    std::vector<Group> groups() const
    {
        std::vector<Group> out;
        for (const Sum& s : sums_)
            out.push_back({ s.key, { static_cast<double>(s.weight), static_cast<double>(s.paint), s.rows } });
        return out;
    }

private:
    struct Sum {
        std::string key;
        long double weight, paint;
        int rows;
    };
    // Maps a key to its slot in sums_; the map is only for lookup and never sets the order.
    std::map<std::string, size_t> index_;
    std::vector<Sum> sums_;
};

// Every row of a merged block in the element column takes the text of the block's top-left cell,
// so the whole block falls into one group.
std::string elementMark(const SpecTable& table, int row)
{
    if (auto m = table.mergeAt(Col::Element, row))
        return std::string(table.cell(m->col, m->row));
    return std::string(table.cell(Col::Element, row));
}

} // namespace

Summary summarise(const SpecTable& table, common::DecimalSeparator sep)
{
    Summary s;
    Grouping material, kind, element;
    // With the default three rows, last is 1, below the first item row, and the loop sums nothing.
    const int last = table.rowCount() - 2;
    for (int row = kFirstItemRow; row <= last; ++row) {
        if (isBlankRow(table, row) || holdsOnlyTotals(table, row))
            continue;
        const long double weight = common::readLenient(table.cell(Col::Total, row), sep);
        const long double paint = common::readLenient(table.cell(Col::PaintTotal, row), sep);
        material.add(std::string(table.cell(Col::Material, row)), weight, paint);
        kind.add(std::string(table.cell(Col::Kind, row)), weight, paint);
        element.add(elementMark(table, row), weight, paint);
        ++s.total.rows;
    }
    // The totals as the calculation writes them into the last row.
    s.total.weight = itemColumnSum(table, Col::Total, kFirstItemRow, last, sep);
    s.total.paint = itemColumnSum(table, Col::PaintTotal, kFirstItemRow, last, sep);
    s.byMaterial = material.groups();
    s.byKind = kind.groups();
    s.byElement = element.groups();
    return s;
}

} // namespace kovanor::spec
