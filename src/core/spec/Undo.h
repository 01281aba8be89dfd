#pragma once

#include "spec/SpecTable.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace kovanor::spec {

// The undo and redo history of a bill of materials. It keeps, for each step,
// what the step replaced (texts, colours, rows, merged blocks, widths, row
// heights, the current cell), never a copy of the table: undoing a step puts
// those back and records what they replace in turn, which becomes the step
// to redo.
//
// Changes are grouped into steps: those made between begin() and end() (or
// within an UndoStep) are one step. A change made while no step is open opens
// one that lasts until end() is called once; the window closes it when the
// event that made the change is done, so that one cell edit or one hand-off
// of a calculator window is one step. A step that changed nothing is dropped.
//
// It also tells whether the results of the last calculation still stand: the
// history's state changes with every step that changes a text of an item row
// that the results depend on (a count, a length, a kind, a weight...) or adds,
// removes or moves rows, and comes back when undo or redo brings the rows
// back. Marks, widths, numbering and the descriptions change no result.
class UndoHistory : private TableJournal {
public:
    static constexpr int kDefaultLimit = 200;

    explicit UndoHistory(SpecTable& table, int limit = kDefaultLimit);
    ~UndoHistory() override;
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    void begin();
    void end();
    // Closes a step that a change opened by itself; nothing else.
    void closeImplicitStep();
    // Called when a change opens a step by itself (see above).
    void setOnImplicitStep(std::function<void()> handler) { onImplicitStep_ = std::move(handler); }
    // Called when a step is done: recorded, undone or redone.
    void setOnStepDone(std::function<void()> handler) { onStepDone_ = std::move(handler); }

    bool canUndo() const { return !undo_.empty() || hasChanges(); }
    bool canRedo() const { return !redo_.empty() && !hasChanges(); }
    int undoCount() const { return static_cast<int>(undo_.size()); }
    int redoCount() const { return static_cast<int>(redo_.size()); }
    // Each closes an open step first; false when there was nothing to do.
    bool undo();
    bool redo();
    void clear();

    // Changes made while paused are not recorded. Only changes that move no
    // row may be made so (the header texts, a column hidden for a moment).
    class Pause {
    public:
        explicit Pause(UndoHistory& h)
            : h_(h)
        {
            ++h_.paused_;
        }
        ~Pause() { --h_.paused_; }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        UndoHistory& h_;
    };

    // The bytes the history holds (its records and the rows it keeps).
    size_t memoryBytes() const;

    // Results: marks the table's sums as just computed (at the end of the
    // open step, if one is open).
    void markResultsFresh();
    // True after a change of the results' inputs since markResultsFresh().
    bool resultsStale() const { return state() != freshState_; }
    // True when the row changed since the last markResultsFresh().
    bool rowChangedSinceResults(int row) const;

private:
    struct Step;

    // TableJournal
    void textReplaced(int col, int row, std::string_view old) override;
    void fillReplaced(int col, int row, Rgb old) override;
    void heightReplaced(int row, int old) override;
    void widthsReplaced(std::vector<int> old) override;
    void rowsInserted(int at, int count, std::optional<std::vector<Merge>> oldMerges) override;
    void rowsRemoved(int first, std::vector<TableRow> rows, std::optional<std::vector<Merge>> oldMerges) override;
    void rowMoved(int from, int to, std::optional<std::vector<Merge>> oldMerges) override;
    void mergesReplaced(std::vector<Merge> old) override;
    void textsReplaced(std::vector<RowTexts> old) override;
    void colCountChanged(int old) override;

    // The step that records the change now being told, or null.
    Step* recording(bool touchesItems);
    bool hasChanges() const;
    void commitOpen();
    void finishOpen();
    // Applies the inverse of `step`, recording what it replaces into a new step.
    std::unique_ptr<Step> revert(Step& step);
    void markRow(int row);
    std::uint64_t state() const { return undo_.empty() ? baseState_ : undoState_.back(); }
    void applyFresh();

    SpecTable& table_;
    int limit_;
    std::deque<std::unique_ptr<Step>> undo_;
    std::deque<std::uint64_t> undoState_; // the state after each undo step
    std::vector<std::unique_ptr<Step>> redo_;
    std::vector<std::uint64_t> redoState_;
    std::unique_ptr<Step> open_;
    Step* replaying_ = nullptr; // the inverse being recorded by undo or redo
    int depth_ = 0;
    bool implicit_ = false;
    int paused_ = 0;
    std::uint64_t baseState_ = 0;
    std::uint64_t lastState_ = 0;
    std::uint64_t freshState_ = 0;
    bool freshPending_ = false;
    std::vector<char> changedRows_; // by row, since the results were fresh
    std::function<void()> onImplicitStep_;
    std::function<void()> onStepDone_;
};

// Makes the changes of its lifetime one step of the history, also when an
// error ends them early: what was written before the error is one step.
class UndoStep {
public:
    explicit UndoStep(UndoHistory& history)
        : history_(history)
    {
        history_.begin();
    }
    ~UndoStep() { history_.end(); }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

private:
    UndoHistory& history_;
};

} // namespace kovanor::spec
