#pragma once

#include "spec/RowTexts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovanor::spec {

// A cell background as 0xRRGGBB.
using Rgb = std::uint32_t;
inline constexpr Rgb kWhite = 0xFFFFFF;
inline constexpr Rgb kRed = 0xFF0000;

// A block of cells shown as one: top-left cell and spans.
struct Merge {
    int col = 0;
    int row = 0;
    int colSpan = 1;
    int rowSpan = 1;

    int lastCol() const { return col + colSpan - 1; }
    int lastRow() const { return row + rowSpan - 1; }
    bool contains(int c, int r) const { return c >= col && c <= lastCol() && r >= row && r <= lastRow(); }
    bool intersects(const Merge& o) const
    {
        return col <= o.lastCol() && o.col <= lastCol() && row <= o.lastRow() && o.row <= lastRow();
    }
    bool operator==(const Merge&) const = default;
};

// The rectangle of selected cells, inclusive; a single cell when nothing
// more is selected.
struct Selection {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int colCount() const { return right - left + 1; }
    int rowCount() const { return bottom - top + 1; }
};

// Told about every change of a SpecTable, before and after structural ones,
// so that a view model can follow without copying the table.
class TableObserver {
public:
    virtual ~TableObserver() = default;
    virtual void beginReset() { }
    virtual void endReset() { }
    virtual void beginInsertRows(int /*first*/, int /*count*/) { }
    virtual void endInsertRows() { }
    virtual void beginRemoveRows(int /*first*/, int /*count*/) { }
    virtual void endRemoveRows() { }
    virtual void beginMoveRow(int /*from*/, int /*to*/) { }
    virtual void endMoveRow() { }
    virtual void cellChanged(int /*col*/, int /*row*/) { }
    virtual void mergesChanged() { }
    virtual void columnsChanged() { } // widths or hidden flags
    virtual void cursorChanged() { }
};

// One row of a table with everything it holds.
struct TableRow {
    RowTexts text; // empty while every cell is blank
    std::vector<Rgb> fill; // empty while every cell is white
    int height = 22;
};

// Told what each change of a SpecTable replaces, as the change is made, so
// that an undo history can put it back. Rows are those of the table at the
// moment of the call. A change that replaces nothing (a text set to the text
// it had) is not told. A row change that moved or resized merged blocks
// gives the blocks as they were before it.
class TableJournal {
public:
    virtual ~TableJournal() = default;
    virtual void textReplaced(int col, int row, std::string_view old) = 0;
    virtual void fillReplaced(int col, int row, Rgb old) = 0;
    virtual void heightReplaced(int row, int old) = 0;
    virtual void widthsReplaced(std::vector<int> old) = 0;
    virtual void rowsInserted(int at, int count, std::optional<std::vector<Merge>> oldMerges) = 0;
    virtual void rowsRemoved(int first, std::vector<TableRow> rows, std::optional<std::vector<Merge>> oldMerges) = 0;
    // Told before the texts of merged blocks are exchanged (as replaced texts).
    virtual void rowMoved(int from, int to, std::optional<std::vector<Merge>> oldMerges) = 0;
    virtual void mergesReplaced(std::vector<Merge> old) = 0;
    // Every row's texts at once (a new table, a file read).
    virtual void textsReplaced(std::vector<RowTexts> old) = 0;
    virtual void colCountChanged(int old) = 0;
};

// The bill of materials: a grid of text cells with merges, cell colours,
// column widths and hidden flags, row heights, a current cell and a
// selection. Rows 0 and 1 are the header rows; the last row is the totals
// row. Knows nothing about what the columns mean.
class SpecTable {
public:
    explicit SpecTable(int colCount = 18, int rowCount = 3);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int colCount() const { return colCount_; }

    // Valid until a text of the same row changes.
    std::string_view cell(int col, int row) const;
    void setCell(int col, int row, std::string_view text);
    bool isCellEmpty(int col, int row) const { return cell(col, row).empty(); }

    Rgb fill(int col, int row) const;
    // Whether every cell of the row is white (a quick test for a whole row).
    bool isRowWhite(int row) const { return rows_.at(row).fill.empty(); }
    void setFill(int col, int row, Rgb rgb);

    int rowHeight(int row) const;
    void setRowHeight(int row, int pixels);

    int columnWidth(int col) const { return widths_.at(col); }
    void setColumnWidth(int col, int pixels);
    void setColumnWidths(const std::vector<int>& pixels);
    bool isColumnHidden(int col) const { return hidden_.at(col); }
    void setColumnHidden(int col, bool hidden);

    // Rows. New rows are blank, white and of the default height. Merged
    // blocks follow their rows and never overlap: a row inserted strictly
    // inside a block extends it; removing rows shrinks the blocks they were
    // in, and a block that loses its top row keeps showing its text (moved
    // into its new top row); moving a row within a block keeps the block
    // and its shown text in place, moving it out leaves the block.
    void appendRow();
    void insertRows(int at, int count = 1);
    // Inserts rows with their contents (rows taken out before).
    void insertRows(int at, std::vector<TableRow> rows);
    void removeRows(int first, int count = 1);
    void moveRow(int from, int to);
    void setRowCount(int count);
    void setColCount(int count);
    // Clears every text, fill and merge; keeps the size, widths and heights.
    void clear();
    // Replaces every text at once: row r takes texts[r], cut or padded with
    // blanks to the column count; rows past the end of texts are blank.
    void setTexts(std::vector<RowTexts> texts);

    // Merges. A new merge never overlaps another: merges it would overlap
    // are split first. A 1x1 merge is no merge.
    const std::vector<Merge>& merges() const { return merges_; }
    void merge(int col, int row, int colSpan, int rowSpan);
    // Splits the merged block that contains the cell; false if there is none.
    bool unmerge(int col, int row);
    void setMerges(std::vector<Merge> merges);
    // Splits every merged block for which pred is true, in one pass; returns
    // how many were split.
    int unmergeWhere(const std::function<bool(const Merge&)>& pred);
    std::optional<Merge> mergeAt(int col, int row) const;

    // The current cell and the selection.
    int currentCol() const { return curCol_; }
    int currentRow() const { return curRow_; }
    void setCurrent(int col, int row); // also collapses the selection onto it
    const Selection& selection() const { return selection_; }
    void setSelection(const Selection& sel);
    // Selected row and column counts, at least the size of a merged block
    // whose top-left cell is the selection's top-left cell.
    int selectedRowCount() const;
    int selectedColCount() const;

    void setObserver(TableObserver* observer) { observer_ = observer; }
    TableObserver* observer() const { return observer_; }
    void setJournal(TableJournal* journal) { journal_ = journal; }
    TableJournal* journal() const { return journal_; }

    // Runs a batch of changes as one reset for the observer: cheaper for a
    // view than many small notifications (reading a file, a new table).
    template <typename F> void resetWith(F&& f)
    {
        TableObserver* o = observer_;
        if (o)
            o->beginReset();
        observer_ = nullptr;
        try {
            f();
        } catch (...) {
            observer_ = o;
            if (o)
                o->endReset();
            throw;
        }
        observer_ = o;
        if (o)
            o->endReset();
    }

private:
    using Row = TableRow;
    // The blocks as they are now when a journal wants them, to tell it
    // whether a row change moved them.
    std::optional<std::vector<Merge>> mergesForJournal() const;
    std::optional<std::vector<Merge>> changedMerges(std::optional<std::vector<Merge>> before) const;

    Row blankRow() const;
    // Sets a text without telling the observer (the caller does).
    void setTextQuietly(int col, int row, std::string_view text);
    void checkCell(int col, int row) const;
    void clampCursor();
    void shiftMergesForInsert(int at, int count);
    void shiftMergesForRemove(int first, int count);
    std::vector<int> shiftMergesForMove(int from, int to);

    int colCount_;
    std::vector<Row> rows_;
    std::vector<int> widths_;
    std::vector<bool> hidden_;
    std::vector<Merge> merges_;
    int curCol_ = 0;
    int curRow_ = 2;
    Selection selection_ { 0, 2, 0, 2 };
    TableObserver* observer_ = nullptr;
    TableJournal* journal_ = nullptr;
};

} // namespace kovanor::spec
