/*
 * Presents a SpecTable as a Qt table model, hiding the first kRowOffset table rows; model row i is
 * table row i + 2. The model registers as the table's observer, and the table then calls back on
 * every change. Cell edits widen a dirty row range that one queued flushChanges reports. Row
 * inserts, removals and moves become Qt's begin/end pairs, or a full reset when they touch the
 * header rows. pending_ records which pair is open so each end call matches its begin, and
 * isChanging reports it.
 */
#include "shell/SpecGridModel.h"

#include "spec/Headers.h"

#include <QColor>

namespace kovanor::shell {

SpecGridModel::SpecGridModel(spec::SpecTable& table, QObject* parent)
    : QAbstractTableModel(parent)
    , table_(table)
{
    // From here on the table reports each change to this model, including changes made by commands
    // that never touch the model.
    table_.setObserver(this);
}

SpecGridModel::~SpecGridModel()
{
    // Only detaches if still registered, so destroying an older model cannot cut off a newer one.
    if (table_.observer() == this)
        table_.setObserver(nullptr);
}

int SpecGridModel::rowCount(const QModelIndex& parent) const
{
    // The max keeps the count at zero for a table with fewer than two rows; for example, one row
    // gives 0, not -1.
    return parent.isValid() ? 0 : std::max(0, table_.rowCount() - kRowOffset);
}

int SpecGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.colCount();
}

QVariant SpecGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = index.column();
    // Model row 0 is table row 2, the first row under the two header rows.
    const int row = index.row() + kRowOffset;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const std::string_view text = table_.cell(col, row);
        // The string_view need not end in a null byte, so its length is passed explicitly.
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::AlignVCenter | (spec::columnAlignment(col) == spec::Align::Left ? Qt::AlignLeft : Qt::AlignHCenter));
    case Qt::ForegroundRole:
        // Without a query, no cell is drawn as outdated.
        if (outdated_ && outdated_(col, row))
            return QColor(Qt::gray);
        return {};
    case Qt::ToolTipRole:
        if (outdated_ && outdated_(col, row))
            return QStringLiteral("Натиснете Изчисли");
        return {};
    case Qt::BackgroundRole: {
        const spec::Rgb rgb = table_.fill(col, row);
        // White returns no brush, so the view paints its own default background.
        if (rgb == spec::kWhite)
            return {};
        return QColor::fromRgb(static_cast<QRgb>(rgb));
    }
    default:
        return {};
    }
}

bool SpecGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // No dataChanged is emitted here; the table's cellChanged callback reports the edit through
    // the queued flush.
    table_.setCell(index.column(), index.row() + kRowOffset, value.toString().toStdString());
    return true;
}

Qt::ItemFlags SpecGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void SpecGridModel::flushChanges()
{
    // Cleared first, so a change made by a slot reacting to the emit queues a fresh flush.
    flushQueued_ = false;
    if (dirtyTop_ < 0)
        return;
    const int top = std::max(dirtyTop_, 0);
    // Rows may have been removed since they were marked. For example, dirty rows 5..9 with only 7
    // rows left are reported as 5..6.
    const int bottom = std::min(dirtyBottom_, rowCount() - 1);
    dirtyTop_ = dirtyBottom_ = -1;
    if (top <= bottom && columnCount() > 0)
        emit dataChanged(index(top, 0), index(bottom, columnCount() - 1));
}

void SpecGridModel::outdatedChanged()
{
    // Only colour and tooltip roles are named, so views need not refetch the text of every cell.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(
            index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::ForegroundRole, Qt::ToolTipRole });
}

void SpecGridModel::cellChanged(int /*col*/, int row)
{
    // Header rows are not model rows; only the header widget needs repainting.
    if (row < kRowOffset) {
        emit headerChanged();
        return;
    }
    const int r = row - kRowOffset;
    // For example, changes at table rows 10 and then 4 give model rows 8 and 2, so the range
    // becomes 2..8.
    if (dirtyTop_ < 0 || r < dirtyTop_)
        dirtyTop_ = r;
    if (r > dirtyBottom_)
        dirtyBottom_ = r;
    if (!flushQueued_) {
        flushQueued_ = true;
        // The queued call runs once control returns to the event loop, however many cells change
        // before then.
        QMetaObject::invokeMethod(this, &SpecGridModel::flushChanges, Qt::QueuedConnection);
    }
}

void SpecGridModel::beginReset()
{
    // A reset redraws everything, so marked rows are dropped.
    dirtyTop_ = dirtyBottom_ = -1;
    pending_ = Pending::Reset;
    beginResetModel();
}

void SpecGridModel::endReset()
{
    endResetModel();
    // pending_ is cleared before the signals go out, so their handlers see isChanging() as false.
    pending_ = Pending::None;
    emit headerChanged();
    emit spansChanged();
    emit columnLayoutChanged();
    emit tableReset();
}

// Changes that reach into the header rows are announced as a reset: the model
// does not show those rows, so there is no finer way to say it.
void SpecGridModel::beginInsertRows(int first, int count)
{
    if (first < kRowOffset) {
        pending_ = Pending::Reset;
        beginResetModel();
        return;
    }
    pending_ = Pending::Insert;
    // For example, first = 5 and count = 3 become model rows 3..5.
    QAbstractTableModel::beginInsertRows({}, first - kRowOffset, first - kRowOffset + count - 1);
}

void SpecGridModel::endInsertRows()
{
    // The end call follows whatever its begin chose, so a header-touching insert closes the reset
    // it opened.
    if (pending_ == Pending::Reset)
        endReset();
    else
        QAbstractTableModel::endInsertRows();
    pending_ = Pending::None;
    // Rows shifting may move the table's current cell, so the view is asked to resync.
    emit currentCellChanged();
}

void SpecGridModel::beginRemoveRows(int first, int count)
{
    // Marked row numbers would point at shifted or missing rows after the removal, so they are
    // dropped.
    dirtyTop_ = dirtyBottom_ = -1;
    if (first < kRowOffset) {
        pending_ = Pending::Reset;
        beginResetModel();
        return;
    }
    pending_ = Pending::Remove;
    QAbstractTableModel::beginRemoveRows({}, first - kRowOffset, first - kRowOffset + count - 1);
}

void SpecGridModel::endRemoveRows()
{
    if (pending_ == Pending::Reset)
        endReset();
    else
        QAbstractTableModel::endRemoveRows();
    pending_ = Pending::None;
    emit currentCellChanged();
}

void SpecGridModel::beginMoveRow(int from, int to)
{
    // A move with either end in the header rows falls back to a reset.
    if (from < kRowOffset || to < kRowOffset) {
        pending_ = Pending::Reset;
        beginResetModel();
        return;
    }
    pending_ = Pending::Move;
    const int f = from - kRowOffset;
    const int t = to - kRowOffset;
    // Qt names the destination as the row before which the moved row lands.
    QAbstractTableModel::beginMoveRows({}, f, f, {}, t > f ? t + 1 : t);
}

void SpecGridModel::endMoveRow()
{
    if (pending_ == Pending::Reset)
        endReset();
    else
        QAbstractTableModel::endMoveRows();
    pending_ = Pending::None;
    emit currentCellChanged();
}

} // namespace kovanor::shell
