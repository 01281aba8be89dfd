/*
 * Records every change a SpecTable reports through its journal into undo steps and replays them
 * backwards to undo or redo. Each step keeps a compact byte log for cell texts, fills and heights,
 * plus a list of items for larger changes. Steps are opened by begin and end, or implicitly by the
 * first change with none open. revert both restores the table and, through replaying_, records
 * what it overwrote into an inverse step, which goes onto the other stack. Alongside this, state
 * numbers and the per-row flags in changedRows_ track which rows changed since the results were
 * last marked fresh.
 */
#include "spec/Undo.h"

#include "spec/Columns.h"

#include <algorithm>
#include <variant>

namespace kovanor::spec {

namespace {

// Cell texts, colours and row heights are many and small: they are written
// into one byte log per step (tag, column, row as the difference from the
// previous record's row, then the value). Everything else is an item of its
// own, referred to from the log by its index.
enum Tag : unsigned char { kText, kFill, kHeight, kItem };

struct Widths {
    std::vector<int> old;
};
struct Inserted {
    int at, count;
    std::optional<std::vector<Merge>> merges;
};
struct Removed {
    int first;
    std::vector<TableRow> rows;
    std::optional<std::vector<Merge>> merges;
};
struct Moved {
    int from, to;
    std::optional<std::vector<Merge>> merges;
};
struct Merges {
    std::vector<Merge> old;
};
struct Texts {
    int rowCount;
    std::vector<std::pair<int, RowTexts>> rows; // the rows that held any text
};
struct ColCount {
    int old;
};
using Item = std::variant<Widths, Inserted, Removed, Moved, Merges, Texts, ColCount>;

// Seven bits per byte, low bits first, with the high bit set on every byte but the last: 300 is
// written as 0xAC 0x02.
void putVarint(std::string& out, std::uint64_t v)
{
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Reads back what putVarint wrote, advancing pos past it; pos must point at a complete number
// inside the log.
std::uint64_t getVarint(const std::string& in, size_t& pos)
{
    std::uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(in[pos++]);
        v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return v;
    }
}

// Folds the sign into the low bit so that small negative row differences stay one byte: 0 gives 0,
// -1 gives 1, 1 gives 2.
std::uint64_t zigzag(std::int64_t v)
{
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

// Inverse of zigzag: 1 gives -1 and 2 gives 1.
std::int64_t unzigzag(std::uint64_t v)
{
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// One record of the log, decoded.
struct Record {
    Tag tag;
    int col;
    int row;
    std::uint64_t value; // fill, height, item index, or the text's length
    size_t text; // where the text starts in the log
};

// Whether a text of the column takes part in the results: the calculation
// reads it or the totals sum it. The element mark, the positions, the
// description, note, material and the element sums do not.
bool affectsResults(int col)
{
    switch (col) {
    case Col::Element:
    case Col::Position:
    case Col::Description:
    case Col::ElementWeight:
    case Col::Note:
    case Col::Material:
    case Col::ElementPaint:
        return false;
    default:
        return true;
    }
}

// Counts the reserved capacity rather than the size, as the other estimates in bytes() do.
size_t mergesBytes(const std::optional<std::vector<Merge>>& m)
{
    return m ? m->capacity() * sizeof(Merge) : 0;
}

} // namespace

// touchesItems is set once any record of the step changes results, and it decides whether the
// committed step gets a new state number.
struct UndoHistory::Step {
    std::string log;
    std::vector<Item> items;
    int lastRow = 0;
    int revertCol = 0, revertRow = 0; // the current cell once the step is reverted
    int applyCol = 0, applyRow = 0; // the current cell once it is applied
    bool touchesItems = false;

    bool empty() const { return log.empty(); }

    // Rows are written as differences from the previous cell record, so a run of edits in one row
    // costs one byte for the row each; records() rebuilds them by summing from 0 in the same
    // order.
    void putCell(Tag tag, int col, int row)
    {
        log.push_back(static_cast<char>(tag));
        putVarint(log, static_cast<std::uint64_t>(col));
        putVarint(log, zigzag(static_cast<std::int64_t>(row) - lastRow));
        lastRow = row;
    }

    // An item record holds only its tag and the index into items; it leaves lastRow alone.
    void putItem(Item item)
    {
        log.push_back(static_cast<char>(kItem));
        putVarint(log, items.size());
        items.push_back(std::move(item));
    }

    // Decodes the log front to back, since each row depends on the one before it; for a text
    // record value is the length and text is the offset of its bytes, which are skipped over.
    std::vector<Record> records() const
    {
        std::vector<Record> out;
        int row = 0;
        for (size_t pos = 0; pos < log.size();) {
            Record r { static_cast<Tag>(log[pos++]), 0, 0, 0, 0 };
            if (r.tag != kItem) {
                r.col = static_cast<int>(getVarint(log, pos));
                row += static_cast<int>(unzigzag(getVarint(log, pos)));
                r.row = row;
            }
            r.value = getVarint(log, pos);
            if (r.tag == kText) {
                r.text = pos;
                pos += r.value;
            }
            out.push_back(r);
        }
        return out;
    }

    // An estimate built from capacities of the log, the items and what each item owns; it ignores
    // allocator overhead.
    size_t bytes() const
    {
        size_t n = sizeof(Step) + log.capacity() + items.capacity() * sizeof(Item);
        for (const Item& item : items)
            std::visit(
                [&](const auto& i) {
                    using T = std::decay_t<decltype(i)>;
                    if constexpr (std::is_same_v<T, Widths>) {
                        n += i.old.capacity() * sizeof(int);
                    } else if constexpr (std::is_same_v<T, Inserted> || std::is_same_v<T, Moved>) {
                        n += mergesBytes(i.merges);
                    } else if constexpr (std::is_same_v<T, Removed>) {
                        n += mergesBytes(i.merges) + i.rows.capacity() * sizeof(TableRow);
                        for (const TableRow& r : i.rows)
                            n += r.text.capacity() + r.fill.capacity() * sizeof(Rgb);
                    } else if constexpr (std::is_same_v<T, Merges>) {
                        n += i.old.capacity() * sizeof(Merge);
                    } else if constexpr (std::is_same_v<T, Texts>) {
                        n += i.rows.capacity() * sizeof(i.rows[0]);
                        for (const auto& r : i.rows)
                            n += r.second.capacity();
                    }
                },
                item);
        return n;
    }
};

// A limit below 1 is raised to 1; the history registers itself as the table's journal at once, so
// every later change is recorded.
UndoHistory::UndoHistory(SpecTable& table, int limit)
    : table_(table)
    , limit_(std::max(limit, 1))
    , changedRows_(static_cast<size_t>(table.rowCount()), 0)
{
    table_.setJournal(this);
}

UndoHistory::~UndoHistory()
{
    // Detaches only if no other journal has replaced this one since.
    if (table_.journal() == this)
        table_.setJournal(nullptr);
}

// ---- steps ----------------------------------------------------------------

void UndoHistory::begin()
{
    // An implicit step opened by an earlier unbracketed change is committed first, so it is never
    // merged into the explicit step.
    if (implicit_)
        finishOpen();
    // Only the outermost begin opens a step; nested begin and end pairs fold into it.
    if (depth_++ == 0 && !open_) {
        open_ = std::make_unique<Step>();
        open_->revertCol = table_.currentCol();
        open_->revertRow = table_.currentRow();
    }
}

void UndoHistory::end()
{
    // undo, redo and closeImplicitStep reset depth_ to 0, so an end still pending after them does
    // nothing.
    if (depth_ == 0)
        return; // already closed by undo or redo
    if (--depth_ == 0)
        commitOpen();
}

void UndoHistory::closeImplicitStep()
{
    if (implicit_)
        finishOpen();
}

bool UndoHistory::hasChanges() const
{
    return open_ && !open_->empty();
}

void UndoHistory::commitOpen()
{
    std::unique_ptr<Step> step = std::move(open_);
    implicit_ = false;
    if (step && !step->empty()) {
        step->applyCol = table_.currentCol();
        step->applyRow = table_.currentRow();
        step->log.shrink_to_fit(); // the log grew by doubling
        // A step that changes no results reuses the current state number, so undoing or redoing it
        // alone moves no result out of date; any other step gets a new number.
        const std::uint64_t s = step->touchesItems ? ++lastState_ : state();
        undo_.push_back(std::move(step));
        undoState_.push_back(s);
        // A new step makes the redo stack meaningless, so it is dropped.
        redo_.clear();
        redoState_.clear();
        // Drops the oldest steps beyond the limit; baseState_ takes the state of the last dropped
        // step as the state before all the remaining ones. With a limit of 3 and a fourth step,
        // the first is dropped.
        while (static_cast<int>(undo_.size()) > limit_) {
            baseState_ = undoState_.front();
            undo_.pop_front();
            undoState_.pop_front();
        }
    }
    // Results marked fresh while the step was open take effect now, with the step's own state
    // number.
    if (freshPending_)
        applyFresh();
    if (onStepDone_)
        onStepDone_();
}

void UndoHistory::finishOpen()
{
    // Closes any nesting at once, so a begin without its end cannot keep a step open across undo
    // or redo.
    depth_ = 0;
    if (open_ || implicit_)
        commitOpen();
}

bool UndoHistory::undo()
{
    // Pending changes become a step first, so undo reverts them rather than an older step.
    finishOpen();
    if (undo_.empty())
        return false;
    std::unique_ptr<Step> step = std::move(undo_.back());
    const std::uint64_t s = undoState_.back();
    undo_.pop_back();
    undoState_.pop_back();
    // revert may move contents out of the step's items, so the step itself is dropped and only its
    // inverse is kept; the inverse keeps the same state number.
    redo_.push_back(revert(*step));
    redoState_.push_back(s);
    // Undoing back to the state at which results were marked fresh makes every row clean again.
    if (state() == freshState_)
        applyFresh();
    if (onStepDone_)
        onStepDone_();
    return true;
}

bool UndoHistory::redo()
{
    finishOpen();
    if (redo_.empty())
        return false;
    std::unique_ptr<Step> step = std::move(redo_.back());
    const std::uint64_t s = redoState_.back();
    redo_.pop_back();
    redoState_.pop_back();
    undo_.push_back(revert(*step));
    undoState_.push_back(s);
    if (state() == freshState_)
        applyFresh();
    if (onStepDone_)
        onStepDone_();
    return true;
}

void UndoHistory::clear()
{
    // The table's current state becomes the base, so state numbers stay comparable after the
    // stacks are emptied.
    baseState_ = state();
    open_.reset();
    depth_ = 0;
    implicit_ = false;
    undo_.clear();
    undoState_.clear();
    redo_.clear();
    redoState_.clear();
}

size_t UndoHistory::memoryBytes() const
{
    size_t n = 0;
    for (const auto& s : undo_)
        n += s->bytes();
    for (const auto& s : redo_)
        n += s->bytes();
    if (open_)
        n += open_->bytes();
    return n;
}

// ---- reverting a step -------------------------------------------------------

std::unique_ptr<UndoHistory::Step> UndoHistory::revert(Step& step)
{
    // The inverse step starts with its cursor positions swapped, so undoing it leaves the cursor
    // where the original step left it.
    auto inverse = std::make_unique<Step>();
    inverse->revertCol = step.applyCol;
    inverse->revertRow = step.applyRow;
    inverse->applyCol = step.revertCol;
    inverse->applyRow = step.revertRow;
    // While this is set, every journal call the table makes records into the inverse step instead
    // of an open step, even while recording is paused.
    replaying_ = inverse.get();
    // A row change is reverted without merged blocks in the table, so that
    // it moves no block and exchanges no text; the blocks are then put back
    // as they were before the change.
    auto withoutMerges = [this](const std::optional<std::vector<Merge>>& before, auto&& change) {
        // Without blocks from the journal, the blocks now in the table are put back, since the
        // change did not move them.
        std::vector<Merge> target = before ? *before : table_.merges();
        table_.setMerges({});
        change();
        table_.setMerges(std::move(target));
    };
    // Clears replaying_ on every way out of revert, an exception included, so later changes are
    // not recorded into a discarded step.
    struct Reset {
        UndoHistory* h;
        ~Reset() { h->replaying_ = nullptr; }
    } reset { this };

    const std::vector<Record> records = step.records();
    // Records are replayed from last to first so that each restores the value in force before it:
    // two edits of one cell leave the first one's old text.
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        switch (r->tag) {
        case kText:
            table_.setCell(r->col, r->row, std::string_view(step.log).substr(r->text, r->value));
            break;
        case kFill:
            table_.setFill(r->col, r->row, static_cast<Rgb>(r->value));
            break;
        case kHeight:
            table_.setRowHeight(r->row, static_cast<int>(r->value));
            break;
        case kItem:
            std::visit(
                [&](auto& i) {
                    using T = std::decay_t<decltype(i)>;
                    if constexpr (std::is_same_v<T, Widths>) {
                        table_.setColumnWidths(i.old);
                    } else if constexpr (std::is_same_v<T, Inserted>) {
                        // An insertion is undone by removing the same rows, a removal by putting
                        // back the saved rows, and a move by moving the row back from to to from.
                        withoutMerges(i.merges, [&] { table_.removeRows(i.at, i.count); });
                    } else if constexpr (std::is_same_v<T, Removed>) {
                        withoutMerges(i.merges, [&] { table_.insertRows(i.first, std::move(i.rows)); });
                    } else if constexpr (std::is_same_v<T, Moved>) {
                        withoutMerges(i.merges, [&] { table_.moveRow(i.to, i.from); });
                    } else if constexpr (std::is_same_v<T, Merges>) {
                        table_.setMerges(i.old);
                    } else if constexpr (std::is_same_v<T, Texts>) {
                        // Rows that held no text were not saved and come back as empty RowTexts,
                        // which setTexts pads with blanks.
                        std::vector<RowTexts> texts(static_cast<size_t>(i.rowCount));
                        for (auto& [row, text] : i.rows)
                            texts[static_cast<size_t>(row)] = std::move(text);
                        table_.setTexts(std::move(texts));
                    } else if constexpr (std::is_same_v<T, ColCount>) {
                        table_.setColCount(i.old);
                    }
                },
                step.items[r->value]);
            break;
        }
    }
    // Restores the cursor to where it was before the step, which the inverse's apply position also
    // holds.
    table_.setCurrent(step.revertCol, step.revertRow);
    inverse->log.shrink_to_fit();
    return inverse;
}

// ---- recording ----------------------------------------------------------------

UndoHistory::Step* UndoHistory::recording(bool touchesItems)
{
    // During a revert, recording goes into the inverse step regardless of paused_ or open_.
    Step* step = replaying_;
    if (!step) {
        if (paused_ > 0)
            return nullptr;
        // The first change made outside begin and end opens an implicit step, which stays open
        // until closeImplicitStep, the next begin, undo or redo commits it.
        if (!open_) {
            open_ = std::make_unique<Step>();
            open_->revertCol = table_.currentCol();
            open_->revertRow = table_.currentRow();
            implicit_ = true;
            if (onImplicitStep_)
                onImplicitStep_();
        }
        step = open_.get();
    }
    step->touchesItems = step->touchesItems || touchesItems;
    return step;
}

void UndoHistory::markRow(int row)
{
    // Grows changedRows_ on demand, since rows can lie past the size known when results were last
    // marked fresh.
    if (row < 0)
        return;
    if (static_cast<size_t>(row) >= changedRows_.size())
        changedRows_.resize(static_cast<size_t>(row) + 1, 0);
    changedRows_[static_cast<size_t>(row)] = 1;
}

void UndoHistory::textReplaced(int col, int row, std::string_view old)
{
    // Only texts of item rows in columns that the calculation or totals read mark the row and
    // count as changing results.
    const bool result = row >= kFirstItemRow && affectsResults(col);
    Step* step = recording(result);
    if (!step)
        return;
    if (result)
        markRow(row);
    step->putCell(kText, col, row);
    // The old text follows the cell header as its length and raw bytes.
    putVarint(step->log, old.size());
    step->log.append(old);
}

void UndoHistory::fillReplaced(int col, int row, Rgb old)
{
    if (Step* step = recording(false)) {
        step->putCell(kFill, col, row);
        putVarint(step->log, old);
    }
}

void UndoHistory::heightReplaced(int row, int old)
{
    if (Step* step = recording(false)) {
        // Heights have no column, so 0 is written; a negative height is stored as 0 because the
        // varint is unsigned.
        step->putCell(kHeight, 0, row);
        putVarint(step->log, static_cast<std::uint64_t>(std::max(old, 0)));
    }
}

void UndoHistory::widthsReplaced(std::vector<int> old)
{
    if (Step* step = recording(false))
        step->putItem(Widths { std::move(old) });
}

void UndoHistory::rowsInserted(int at, int count, std::optional<std::vector<Merge>> oldMerges)
{
    Step* step = recording(true);
    if (!step)
        return;
    step->putItem(Inserted { at, count, std::move(oldMerges) });
    // Pads the flags up to the insertion point first, so the insert below never goes past the end;
    // the new rows are marked changed.
    if (changedRows_.size() < static_cast<size_t>(at))
        changedRows_.resize(static_cast<size_t>(at), 0);
    changedRows_.insert(changedRows_.begin() + at, static_cast<size_t>(count), 1);
}

void UndoHistory::rowsRemoved(int first, std::vector<TableRow> rows, std::optional<std::vector<Merge>> oldMerges)
{
    Step* step = recording(true);
    if (!step)
        return;
    const size_t count = rows.size();
    for (TableRow& r : rows)
        r.text.shrinkToFit(); // a row's block keeps room to grow that the history does not need
    step->putItem(Removed { first, std::move(rows), std::move(oldMerges) });
    // Both ends are clamped, since the flags may be shorter than the table when rows were added
    // without marks.
    const size_t from = std::min(changedRows_.size(), static_cast<size_t>(first));
    const size_t to = std::min(changedRows_.size(), static_cast<size_t>(first) + count);
    changedRows_.erase(changedRows_.begin() + static_cast<std::ptrdiff_t>(from),
        changedRows_.begin() + static_cast<std::ptrdiff_t>(to));
    markRow(first); // the rows around the gap now add up differently
    markRow(first - 1);
}

void UndoHistory::rowMoved(int from, int to, std::optional<std::vector<Merge>> oldMerges)
{
    Step* step = recording(true);
    if (!step)
        return;
    step->putItem(Moved { from, to, std::move(oldMerges) });
    // The flags are rotated with the row so each keeps its own mark: from 2 to 5 turns flags of
    // rows 2 to 5 into 3, 4, 5, 2.
    const size_t need = static_cast<size_t>(std::max(from, to)) + 1;
    if (changedRows_.size() < need)
        changedRows_.resize(need, 0);
    auto b = changedRows_.begin();
    if (from < to)
        std::rotate(b + from, b + from + 1, b + to + 1);
    else
        std::rotate(b + to, b + from, b + from + 1);
    markRow(from);
    markRow(to);
}

void UndoHistory::mergesReplaced(std::vector<Merge> old)
{
    if (Step* step = recording(false))
        step->putItem(Merges { std::move(old) });
}

void UndoHistory::textsReplaced(std::vector<RowTexts> old)
{
    Step* step = recording(true);
    if (!step)
        return;
    // Only rows with text are kept, with their index; rowCount lets revert rebuild the full list.
    Texts texts { static_cast<int>(old.size()), {} };
    for (size_t r = 0; r < old.size(); ++r) {
        if (old[r].empty())
            continue;
        old[r].shrinkToFit();
        texts.rows.emplace_back(static_cast<int>(r), std::move(old[r]));
    }
    step->putItem(std::move(texts));
    // Every row's text may have changed, so every row is marked.
    changedRows_.assign(changedRows_.size(), 1);
}

void UndoHistory::colCountChanged(int old)
{
    if (Step* step = recording(false))
        step->putItem(ColCount { old });
}

// ---- results -------------------------------------------------------------------

void UndoHistory::markResultsFresh()
{
    // While a step is open the mark waits for commitOpen, so the fresh state includes the changes
    // still being made.
    if (open_)
        freshPending_ = true;
    else
        applyFresh();
}

void UndoHistory::applyFresh()
{
    freshPending_ = false;
    freshState_ = state();
    // Every row is clean again, and the flags are resized to the table as it is now.
    changedRows_.assign(static_cast<size_t>(table_.rowCount()), 0);
}

bool UndoHistory::rowChangedSinceResults(int row) const
{
    // A row counts as changed only while results are stale and the row lies within the flags; rows
    // past their end count as unchanged.
    return resultsStale() && row >= 0 && static_cast<size_t>(row) < changedRows_.size()
        && changedRows_[static_cast<size_t>(row)];
}

} // namespace kovanor::spec
