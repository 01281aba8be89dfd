#pragma once

// The view side of a calculator's TextGrid: a table model over it and the
// binding of a QTableView's current cell and selection to the grid's.

#include "calculators/TextGrid.h"

#include <QAbstractTableModel>

#include <functional>

class QTableView;

namespace kovanor::calculators {

// Rows below the grid's fixed rows are the model's rows; the first fixed
// row, if any, gives the horizontal header texts.
class TextGridModel : public QAbstractTableModel, public TextGridObserver {
public:
    TextGridModel(TextGrid& grid, bool editable, QObject* parent = nullptr);
    ~TextGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    TextGrid& grid() const { return grid_; }
    // True while the grid changes its rows: the view's own cursor moves
    // then are not the user's and must not reach the grid.
    bool changingRows() const { return changingRows_; }
    // Called after the grid's current cell moved.
    std::function<void()> onCursorChanged;

private:
    void beginReset() override;
    void endReset() override;
    void beginInsertRows(int first, int count) override;
    void endInsertRows() override;
    void beginRemoveRows(int first, int count) override;
    void endRemoveRows() override;
    void cellChanged(int col, int row) override;
    void cursorChanged() override;

    TextGrid& grid_;
    bool editable_;
    bool resetting_ = false; // a structural change in the fixed rows
    bool changingRows_ = false;
};

// Puts a model over the grid into the view and keeps the view's current
// cell and selected rows and the grid's the same, both ways.
TextGridModel* bindTextGrid(QTableView* view, TextGrid& grid, bool editable);

} // namespace kovanor::calculators
