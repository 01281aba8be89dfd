#pragma once

#include "common/NumberText.h"
#include "spec/SpecTable.h"

#include <QAbstractTableModel>

#include <functional>

namespace kovanor::shell {

// The item rows and the totals row of a SpecTable as a Qt model: model row
// i is table row i + 2. The two header rows are drawn by the grid's header.
// Follows every change of the table, whoever makes it, through the table's
// observer hook; cell changes are gathered and announced once per event
// loop pass, so that a calculation over 65k rows costs the view one update.
class SpecGridModel : public QAbstractTableModel, private spec::TableObserver {
    Q_OBJECT
public:
    explicit SpecGridModel(spec::SpecTable& table, QObject* parent = nullptr);
    ~SpecGridModel() override;

    spec::SpecTable& table() { return table_; }
    static constexpr int kRowOffset = 2;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Announces pending cell changes now.
    void flushChanges();

    // Asks, for a cell of the table, whether it shows an outdated sum: such a
    // cell is drawn grey with the tooltip "Натиснете Изчисли".
    void setOutdatedQuery(std::function<bool(int col, int row)> query) { outdated_ = std::move(query); }
    // Redraws the sums after the answer may have changed.
    void outdatedChanged();

    // True between the start and the end of a change of the table's rows:
    // what the view does to its cursor meanwhile is not the user's doing.
    bool isChanging() const { return pending_ != Pending::None; }

signals:
    void spansChanged();
    void columnLayoutChanged();
    void currentCellChanged();
    void headerChanged();
    void tableReset();

private:
    void beginReset() override;
    void endReset() override;
    void beginInsertRows(int first, int count) override;
    void endInsertRows() override;
    void beginRemoveRows(int first, int count) override;
    void endRemoveRows() override;
    void beginMoveRow(int from, int to) override;
    void endMoveRow() override;
    void cellChanged(int col, int row) override;
    void mergesChanged() override { emit spansChanged(); }
    void columnsChanged() override { emit columnLayoutChanged(); }
    void cursorChanged() override { emit currentCellChanged(); }

    enum class Pending { None, Insert, Remove, Move, Reset };
    spec::SpecTable& table_;
    Pending pending_ = Pending::None;
    int dirtyTop_ = -1;
    int dirtyBottom_ = -1;
    bool flushQueued_ = false;
    std::function<bool(int col, int row)> outdated_;
};

} // namespace kovanor::shell
