#pragma once

#include <string>
#include <vector>

namespace kovanor::calculators {

// Told about every change of a TextGrid so that a view model can follow it.
class TextGridObserver {
public:
    virtual ~TextGridObserver() = default;
    virtual void beginReset() { }
    virtual void endReset() { }
    virtual void beginInsertRows(int /*first*/, int /*count*/) { }
    virtual void endInsertRows() { }
    virtual void beginRemoveRows(int /*first*/, int /*count*/) { }
    virtual void endRemoveRows() { }
    virtual void cellChanged(int /*col*/, int /*row*/) { }
    virtual void cursorChanged() { }
};

// A small grid of text cells as a calculator window shows it: the first
// `fixedRows` rows are headers that never hold the current cell. Holds the
// current cell and the range of selected rows (which contains it).
class TextGrid {
public:
    TextGrid(int colCount, int rowCount, int fixedRows);

    int colCount() const { return colCount_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int fixedRows() const { return fixedRows_; }

    // Empty text outside the grid; setCell throws std::out_of_range there.
    const std::string& cell(int col, int row) const;
    void setCell(int col, int row, std::string text);

    void insertRows(int at, int count = 1);
    void removeRows(int first, int count = 1);
    void appendRow() { insertRows(rowCount(), 1); }
    // Replaces the whole content; a row shorter than `colCount` is padded.
    void assign(int colCount, std::vector<std::vector<std::string>> rows);

    // The current cell; its row is -1 while the grid has no row below the
    // fixed ones.
    int currentCol() const { return curCol_; }
    int currentRow() const { return curRow_; }
    // Clamped into the grid below the fixed rows; collapses the selection.
    void setCurrent(int col, int row);
    int selectedTop() const { return selTop_; }
    int selectedBottom() const { return selBottom_; }
    // Rows first..last (either order, clamped) with the current cell in `current`.
    void setSelectedRows(int first, int last, int current);

    void setObserver(TextGridObserver* observer) { observer_ = observer; }

private:
    void clampCursor();

    int colCount_;
    int fixedRows_;
    std::vector<std::vector<std::string>> rows_;
    int curCol_ = 0;
    int curRow_ = -1;
    int selTop_ = -1;
    int selBottom_ = -1;
    TextGridObserver* observer_ = nullptr;
};

} // namespace kovanor::calculators
