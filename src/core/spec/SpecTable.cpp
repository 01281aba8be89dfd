/*
 * Holds the bill of materials as rows and the state around them. Each row has its packed texts, a
 * fill per column that stays empty while the row is all white, and a height. Beside the rows sit
 * the column widths, the hidden flags, a list of merged blocks, and a cursor with its selection.
 * Most changes first give the old value to journal_ when one is set, and then notify observer_
 * when one is set. Inserting, removing and moving rows shifts the merged blocks so that they
 * follow their rows. Bulk replacements run inside resetWith.
 */
#include "spec/SpecTable.h"

#include "spec/Columns.h"

#include <algorithm>
#include <stdexcept>

namespace kovanor::spec {

namespace {

// Where the row at index `row` lands when the row at `from` moves to `to`.
int rowAfterMove(int row, int from, int to)
{
    // For example, moving row 2 to row 5 lifts rows 3 to 5 up by one, so row 4 lands at 3. Moving
    // row 5 to row 2 pushes rows 2 to 4 down by one.
    if (row == from)
        return to;
    if (from < to && row > from && row <= to)
        return row - 1;
    if (to < from && row >= to && row < from)
        return row + 1;
    return row;
}
} // namespace

SpecTable::SpecTable(int colCount, int rowCount)
    : colCount_(colCount)
    , widths_(colCount, 64)
    , hidden_(colCount, false)
{
    rows_.assign(rowCount, blankRow());
    // Brings the cursor inside the new bounds and collapses the selection onto it.
    clampCursor();
}

SpecTable::Row SpecTable::blankRow() const
{
    Row r;
    r.height = kDefaultRowHeight;
    return r;
}

void SpecTable::checkCell(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount())
        throw std::out_of_range("cell (" + std::to_string(col) + ", " + std::to_string(row) + ") is outside the table");
}

std::string_view SpecTable::cell(int col, int row) const
{
    // A read outside the table returns a blank view rather than throwing, unlike setCell, which
    // goes through checkCell.
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount())
        return {};
    return rows_[row].text.get(col);
}

void SpecTable::setCell(int col, int row, std::string_view text)
{
    checkCell(col, row);
    auto& t = rows_[row].text;
    // Writing a blank into a row with no block changes nothing and allocates nothing. The first
    // non-blank text builds a header for all colCount_ columns.
    if (t.empty()) {
        if (text.empty())
            return;
        t.start(colCount_, 128); // room for a usual row as it fills up
    }
    // The old text goes to the journal only when it really differs. It is read before t.set
    // changes the block that the view points into.
    if (journal_ && t.get(col) != text)
        journal_->textReplaced(col, row, t.get(col));
    t.set(col, text);
    if (observer_)
        observer_->cellChanged(col, row);
}

Rgb SpecTable::fill(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount())
        return kWhite;
    const auto& f = rows_[row].fill;
    // An empty fill vector means the whole row is white. It is sized to colCount_ when the first
    // non-white colour is set.
    return f.empty() ? kWhite : f[col];
}

void SpecTable::setFill(int col, int row, Rgb rgb)
{
    checkCell(col, row);
    auto& f = rows_[row].fill;
    if (f.empty()) {
        if (rgb == kWhite)
            return;
        f.assign(colCount_, kWhite);
    }
    if (journal_ && f[col] != rgb)
        journal_->fillReplaced(col, row, f[col]);
    f[col] = rgb;
    if (observer_)
        observer_->cellChanged(col, row);
}

int SpecTable::rowHeight(int row) const
{
    // at() throws std::out_of_range for a row outside the table, unlike cell() and fill().
    return rows_.at(row).height;
}

void SpecTable::setRowHeight(int row, int pixels)
{
    int& height = rows_.at(row).height;
    if (journal_ && height != pixels)
        journal_->heightReplaced(row, height);
    height = pixels;
}

void SpecTable::setColumnWidth(int col, int pixels)
{
    // The journal gets the whole width vector as it was before this one change.
    if (journal_ && widths_.at(col) != pixels)
        journal_->widthsReplaced(widths_);
    widths_.at(col) = pixels;
    if (observer_)
        observer_->columnsChanged();
}

void SpecTable::setColumnWidths(const std::vector<int>& pixels)
{
    // Entries of pixels beyond the column count are ignored, and columns past the end of pixels
    // keep their widths. The old vector is recorded only if something changed.
    std::vector<int> old = widths_;
    for (size_t c = 0; c < pixels.size() && c < widths_.size(); ++c)
        widths_[c] = pixels[c];
    if (journal_ && old != widths_)
        journal_->widthsReplaced(std::move(old));
    if (observer_)
        observer_->columnsChanged();
}

void SpecTable::setColumnHidden(int col, bool hidden)
{
    hidden_.at(col) = hidden;
    if (observer_)
        observer_->columnsChanged();
}

void SpecTable::appendRow()
{
    insertRows(rowCount(), 1);
}

void SpecTable::insertRows(int at, int count)
{
    if (at < 0 || at > rowCount() || count < 0)
        throw std::out_of_range("row insertion outside the table");
    if (count == 0)
        return;
    // The merges are copied before the shift, so that the journal can get the old list if the
    // shift changes it. No copy is made when there is no journal or no merge.
    auto before = mergesForJournal();
    if (observer_)
        observer_->beginInsertRows(at, count);
    // beginInsertRows is sent before rows_ changes, and endInsertRows after the merges have also
    // been shifted.
    rows_.insert(rows_.begin() + at, count, blankRow());
    shiftMergesForInsert(at, count);
    if (journal_)
        journal_->rowsInserted(at, count, changedMerges(std::move(before)));
    if (observer_) {
        observer_->endInsertRows();
        observer_->mergesChanged();
    }
}

void SpecTable::insertRows(int at, std::vector<TableRow> rows)
{
    if (at < 0 || at > rowCount())
        throw std::out_of_range("row insertion outside the table");
    const int count = static_cast<int>(rows.size());
    if (count == 0)
        return;
    // Incoming rows may have another width, so their texts and fills are cut or padded to
    // colCount_. Rows with no block or no fill stay empty.
    for (auto& r : rows) {
        if (!r.text.empty())
            r.text.resize(colCount_);
        if (!r.fill.empty())
            r.fill.resize(colCount_, kWhite);
    }
    auto before = mergesForJournal();
    if (observer_)
        observer_->beginInsertRows(at, count);
    rows_.insert(rows_.begin() + at, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    shiftMergesForInsert(at, count);
    if (journal_)
        journal_->rowsInserted(at, count, changedMerges(std::move(before)));
    if (observer_) {
        observer_->endInsertRows();
        observer_->mergesChanged();
    }
}

void SpecTable::removeRows(int first, int count)
{
    if (first < 0 || count < 0 || first + count > rowCount())
        throw std::out_of_range("row removal outside the table");
    if (count == 0)
        return;
    // A block that loses its top row but keeps rows below shows on: its text
    // moves into the row that becomes its top.
    struct Carry {
        int col;
        std::string text;
    };
    std::vector<Carry> carries;
    // The texts to carry are read before the erase, while the rows holding them still exist. For
    // example, a block on rows 4 to 7 losing rows 3 to 5 keeps old rows 6 and 7 from index 3 on,
    // and old row 4's text is written at row 3.
    const int last = first + count - 1;
    for (const auto& m : merges_)
        if (m.row >= first && m.row <= last && m.lastRow() > last)
            carries.push_back({ m.col, std::string(rows_[m.row].text.get(m.col)) });
    auto before = mergesForJournal();
    if (observer_)
        observer_->beginRemoveRows(first, count);
    // The removed rows are moved into gone only when a journal will take them; otherwise they are
    // simply erased.
    std::vector<TableRow> gone;
    if (journal_)
        gone.assign(
            std::make_move_iterator(rows_.begin() + first), std::make_move_iterator(rows_.begin() + first + count));
    rows_.erase(rows_.begin() + first, rows_.begin() + first + count);
    shiftMergesForRemove(first, count);
    if (journal_)
        journal_->rowsRemoved(first, std::move(gone), changedMerges(std::move(before)));
    // Each carried text gets its own textReplaced entry after rowsRemoved. It is written quietly,
    // so the observer hears of it only after endRemoveRows.
    for (auto& c : carries) {
        if (journal_ && rows_[first].text.get(c.col) != c.text)
            journal_->textReplaced(c.col, first, rows_[first].text.get(c.col));
        setTextQuietly(c.col, first, c.text);
    }
    // After the removal the cursor may point past the last row.
    clampCursor();
    if (observer_) {
        observer_->endRemoveRows();
        observer_->mergesChanged();
        for (const auto& c : carries)
            observer_->cellChanged(c.col, first);
        observer_->cursorChanged();
    }
}

void SpecTable::moveRow(int from, int to)
{
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount())
        throw std::out_of_range("row move outside the table");
    if (from == to)
        return;
    if (observer_)
        observer_->beginMoveRow(from, to);
    // A rotate by one place. When from < to, rows from+1 to to move up one; otherwise rows to to
    // from-1 move down one.
    if (from < to)
        std::rotate(rows_.begin() + from, rows_.begin() + from + 1, rows_.begin() + to + 1);
    else
        std::rotate(rows_.begin() + to, rows_.begin() + from, rows_.begin() + from + 1);
    if (journal_)
        journal_->rowMoved(from, to, merges_.empty() ? std::nullopt : std::optional(merges_));
    std::vector<int> changed = shiftMergesForMove(from, to);
    if (observer_) {
        observer_->endMoveRow();
        observer_->mergesChanged();
        // changed holds flat (col, row) pairs, two numbers per changed cell.
        for (size_t i = 0; i + 1 < changed.size(); i += 2)
            observer_->cellChanged(changed[i], changed[i + 1]);
    }
}

void SpecTable::setRowCount(int count)
{
    if (count < 0)
        throw std::out_of_range("negative row count");
    // The row count grows or shrinks at the bottom through insertRows or removeRows, which also
    // handle the journal, the merges and the observer.
    if (count > rowCount())
        insertRows(rowCount(), count - rowCount());
    else if (count < rowCount())
        removeRows(count, rowCount() - count);
}

void SpecTable::setColCount(int count)
{
    if (count <= 0)
        throw std::out_of_range("a table needs at least one column");
    if (count == colCount_)
        return;
    // Only narrowing loses texts, fills and blocks, so only then are they recorded. The widths and
    // the old count are recorded in both directions.
    if (journal_ && count < colCount_) {
        // What the narrower table loses: texts, colours, blocks, widths.
        std::vector<RowTexts> texts;
        texts.reserve(rows_.size());
        for (const auto& r : rows_)
            texts.push_back(r.text);
        journal_->textsReplaced(std::move(texts));
        for (int r = 0; r < rowCount(); ++r)
            for (int c = count; c < colCount_ && !rows_[r].fill.empty(); ++c)
                if (rows_[r].fill[c] != kWhite)
                    journal_->fillReplaced(c, r, rows_[r].fill[c]);
        if (std::any_of(merges_.begin(), merges_.end(), [&](const Merge& m) { return m.lastCol() >= count; }))
            journal_->mergesReplaced(merges_);
    }
    if (journal_)
        journal_->widthsReplaced(widths_);
    if (journal_)
        journal_->colCountChanged(colCount_);
    resetWith([&] {
        colCount_ = count;
        for (auto& r : rows_) {
            // RowTexts::resize leaves a row with no block without one, so blank rows gain no
            // storage.
            r.text.resize(count);
            if (!r.fill.empty())
                r.fill.resize(count, kWhite);
        }
        widths_.resize(count, 64);
        hidden_.resize(count, false);
        // A block that reaches a dropped column is removed, not clipped.
        std::erase_if(merges_, [&](const Merge& m) { return m.lastCol() >= count; });
        clampCursor();
    });
}

void SpecTable::clear()
{
    if (journal_) {
        std::vector<RowTexts> texts;
        texts.reserve(rows_.size());
        for (auto& r : rows_)
            texts.push_back(std::move(r.text));
        journal_->textsReplaced(std::move(texts));
        for (int r = 0; r < rowCount(); ++r)
            for (int c = 0; c < static_cast<int>(rows_[r].fill.size()); ++c)
                if (rows_[r].fill[c] != kWhite)
                    journal_->fillReplaced(c, r, rows_[r].fill[c]);
        if (!merges_.empty())
            journal_->mergesReplaced(merges_);
    }
    resetWith([&] {
        for (auto& r : rows_) {
            r.text.clear();
            r.fill.clear();
        }
        merges_.clear();
    });
}

void SpecTable::setTexts(std::vector<RowTexts> texts)
{
    if (journal_) {
        std::vector<RowTexts> old;
        old.reserve(rows_.size());
        for (auto& r : rows_)
            old.push_back(std::move(r.text));
        // The rows are emptied after the move, so each row starts blank before the new texts are
        // put in.
        for (auto& r : rows_)
            r.text.clear();
        journal_->textsReplaced(std::move(old));
    }
    resetWith([&] {
        for (size_t r = 0; r < rows_.size(); ++r) {
            auto& t = rows_[r].text;
            // A row past the end of texts, or given an empty one, becomes blank. The others are
            // cut or padded to the table's width.
            if (r < texts.size() && !texts[r].empty()) {
                t = std::move(texts[r]);
                t.resize(colCount_);
            } else {
                t.clear();
            }
        }
    });
}

// Writes without the journal or the observer, so callers record and notify for themselves. start()
// builds a header only when the row has none.
void SpecTable::setTextQuietly(int col, int row, std::string_view text)
{
    auto& t = rows_[row].text;
    if (t.empty() && text.empty())
        return;
    t.start(colCount_, text.size());
    t.set(col, text);
}

void SpecTable::shiftMergesForInsert(int at, int count)
{
    for (auto& m : merges_) {
        // For example, with a block on rows 3 to 5: inserting 2 rows at 3 moves it to rows 5 to 7,
        // inserting 2 rows at 4 grows it to rows 3 to 7, and inserting at 6 leaves it as it is.
        if (m.row >= at)
            m.row += count; // wholly below: moves down
        else if (m.lastRow() >= at)
            m.rowSpan += count; // the new rows land inside: the block grows
    }
}

void SpecTable::shiftMergesForRemove(int first, int count)
{
    const int last = first + count - 1;
    for (auto& m : merges_) {
        if (m.row > last) {
            m.row -= count;
        } else if (m.lastRow() >= first) {
            // For example, a block on rows 2 to 6 losing rows 4 to 8 shares 3 rows, so it shrinks
            // to rows 2 and 3. Losing rows 1 to 3 instead shares rows 2 and 3, so its span drops
            // to 3 and its top moves up to row 1.
            const int overlapTop = std::max(m.row, first);
            const int overlapBottom = std::min(m.lastRow(), last);
            m.rowSpan -= overlapBottom - overlapTop + 1;
            if (m.row > first)
                m.row = first;
        }
    }
    // A block left with no rows, or with a single cell, is no longer a block.
    std::erase_if(merges_, [](const Merge& m) { return m.rowSpan <= 0 || (m.rowSpan == 1 && m.colSpan == 1); });
}

// Blocks follow their rows: a row moved within its block stays in it, a row
// moved out of it leaves it, and a row that lands strictly inside another
// block joins that block, as an inserted row does. The text a block shows
// (its top-left cell) stays with the block when a different row becomes its
// top: it is exchanged with the text of the row that was on top. Returns the
// cells whose text changed as (col, row) pairs.
std::vector<int> SpecTable::shiftMergesForMove(int from, int to)
{
    std::vector<int> changed;
    for (auto& m : merges_) {
        const int oldTop = m.row;
        // member tells whether the moved row was part of this block before the move.
        const bool member = from >= m.row && from <= m.lastRow();
        // Take the row out.
        if (member)
            --m.rowSpan;
        else if (m.row > from)
            --m.row;
        // Put it back at `to`.
        if (member && m.rowSpan == 0) {
            // A one-row block that was the moved row goes with it to to.
            m.row = to;
            m.rowSpan = 1;
        } else if (member && to >= m.row && to <= m.lastRow() + 1) {
            ++m.rowSpan;
        } else if (m.row >= to) {
            ++m.row;
        } else if (m.lastRow() >= to) {
            ++m.rowSpan;
        }
        // shownRow is where the block's old top row went. For example, with block 3 to 5, moving
        // row 3 to row 7 leaves the block on rows 3 and 4 and puts the old top at row 7. The two
        // texts in m.col are then swapped, so the block still shows its text at row 3.
        const int shownRow = rowAfterMove(oldTop, from, to);
        if (shownRow != m.row) {
            std::string a(rows_[shownRow].text.get(m.col)), b(rows_[m.row].text.get(m.col));
            if (journal_ && a != b) {
                journal_->textReplaced(m.col, shownRow, a);
                journal_->textReplaced(m.col, m.row, b);
            }
            setTextQuietly(m.col, shownRow, b);
            setTextQuietly(m.col, m.row, a);
            changed.insert(changed.end(), { m.col, shownRow, m.col, m.row });
        }
    }
    // Moves can leave blocks of a single cell, and those are dropped.
    std::erase_if(merges_, [](const Merge& m) { return m.rowSpan == 1 && m.colSpan == 1; });
    return changed;
}

int SpecTable::unmergeWhere(const std::function<bool(const Merge&)>& pred)
{
    // The old list is copied only when a journal will get it, and it is recorded only if something
    // was removed.
    auto before = journal_ ? std::optional(merges_) : std::nullopt;
    const auto removed = std::erase_if(merges_, pred);
    if (removed > 0 && before)
        journal_->mergesReplaced(std::move(*before));
    if (removed > 0 && observer_)
        observer_->mergesChanged();
    return static_cast<int>(removed);
}

void SpecTable::merge(int col, int row, int colSpan, int rowSpan)
{
    if (colSpan < 1 || rowSpan < 1)
        throw std::out_of_range("a merge spans at least one cell");
    checkCell(col, row);
    checkCell(col + colSpan - 1, row + rowSpan - 1);
    const Merge m { col, row, colSpan, rowSpan };
    auto before = journal_ ? std::optional(merges_) : std::nullopt;
    // Every block that overlaps the new one is removed, so a 1x1 merge only clears what it covers.
    std::erase_if(merges_, [&](const Merge& o) { return o.intersects(m); });
    if (colSpan > 1 || rowSpan > 1)
        merges_.push_back(m);
    if (before && *before != merges_)
        journal_->mergesReplaced(std::move(*before));
    if (observer_)
        observer_->mergesChanged();
}

bool SpecTable::unmerge(int col, int row)
{
    // Only the first block found that holds the cell is removed.
    auto it = std::find_if(merges_.begin(), merges_.end(), [&](const Merge& m) { return m.contains(col, row); });
    if (it == merges_.end())
        return false;
    if (journal_)
        journal_->mergesReplaced(merges_);
    merges_.erase(it);
    if (observer_)
        observer_->mergesChanged();
    return true;
}

void SpecTable::setMerges(std::vector<Merge> merges)
{
    // As if merged one after the other, where a later block replaces the
    // blocks it overlaps; done backwards over a map of taken cells, so that a
    // file with thousands of elements loads in time linear in their cells.
    std::vector<bool> taken(static_cast<size_t>(rowCount()) * colCount_, false);
    std::vector<Merge> kept;
    for (auto it = merges.rbegin(); it != merges.rend(); ++it) {
        const Merge& m = *it;
        // Blocks that lie outside the table, have a bad span, or cover one cell are skipped.
        if (m.col < 0 || m.row < 0 || m.colSpan < 1 || m.rowSpan < 1 || m.lastCol() >= colCount_
            || m.lastRow() >= rowCount() || (m.colSpan == 1 && m.rowSpan == 1))
            continue;
        // Going from the last block back, a block is kept only if no later kept block already
        // holds any of its cells.
        bool free = true;
        for (int r = m.row; r <= m.lastRow() && free; ++r)
            for (int c = m.col; c <= m.lastCol() && free; ++c)
                free = !taken[static_cast<size_t>(r) * colCount_ + c];
        if (!free)
            continue;
        for (int r = m.row; r <= m.lastRow(); ++r)
            for (int c = m.col; c <= m.lastCol(); ++c)
                taken[static_cast<size_t>(r) * colCount_ + c] = true;
        kept.push_back(m);
    }
    // kept was built backwards, so it is reversed to keep the input order.
    std::vector<Merge> now(kept.rbegin(), kept.rend());
    if (journal_ && now != merges_)
        journal_->mergesReplaced(merges_);
    merges_ = std::move(now);
    if (observer_)
        observer_->mergesChanged();
}

std::optional<std::vector<Merge>> SpecTable::mergesForJournal() const
{
    if (!journal_ || merges_.empty())
        return std::nullopt;
    return merges_;
}

std::optional<std::vector<Merge>> SpecTable::changedMerges(std::optional<std::vector<Merge>> before) const
{
    if (before && *before != merges_)
        return before;
    return std::nullopt;
}

std::optional<Merge> SpecTable::mergeAt(int col, int row) const
{
    for (const auto& m : merges_)
        if (m.contains(col, row))
            return m;
    return std::nullopt;
}

void SpecTable::setCurrent(int col, int row)
{
    curCol_ = std::clamp(col, 0, colCount_ - 1);
    // The row is clamped to kFirstItemRow or below, or to the last row when the table is shorter.
    // Setting the cursor also collapses the selection onto it.
    curRow_ = std::clamp(row, std::min(kFirstItemRow, rowCount() - 1), rowCount() - 1);
    selection_ = { curCol_, curRow_, curCol_, curRow_ };
    if (observer_)
        observer_->cursorChanged();
}

void SpecTable::setSelection(const Selection& sel)
{
    // The selection is stored as given, with no clamping and no observer notice.
    selection_ = sel;
}

int SpecTable::selectedRowCount() const
{
    int n = selection_.rowCount();
    // When the selection's top-left cell is the top-left of a block, the count is at least the
    // block's span. For example, one selected cell at the top-left of a 1 by 3 block counts as 3
    // rows.
    if (auto m = mergeAt(selection_.left, selection_.top); m && m->row == selection_.top && m->col == selection_.left)
        n = std::max(n, m->rowSpan);
    return n;
}

int SpecTable::selectedColCount() const
{
    int n = selection_.colCount();
    if (auto m = mergeAt(selection_.left, selection_.top); m && m->row == selection_.top && m->col == selection_.left)
        n = std::max(n, m->colSpan);
    return n;
}

void SpecTable::clampCursor()
{
    const int minRow = std::min(kFirstItemRow, rowCount() - 1);
    // std::max(..., 0) keeps the clamp bounds in order on a table with no rows, where rowCount() -
    // 1 is -1, so the cursor row becomes 0.
    curRow_ = std::clamp(curRow_, std::max(minRow, 0), std::max(rowCount() - 1, 0));
    curCol_ = std::clamp(curCol_, 0, colCount_ - 1);
    selection_ = { curCol_, curRow_, curCol_, curRow_ };
}

} // namespace kovanor::spec
